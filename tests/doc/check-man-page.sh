#!/usr/bin/env bash
# Checks a manual page as the Debian tools do: `mandoc -T lint` prints no
# message at all (style messages included), `man --warnings` renders it
# without a warning (lintian's check), and the rendered page shows VERSION.
#   bash check-man-page.sh PAGE VERSION
set -euo pipefail
page=$1
version=$2
for tool in mandoc man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

lint=$(mandoc -T lint -W all "$page" 2>&1) || true
if [ -n "$lint" ]; then
  printf 'mandoc -T lint:\n%s\n' "$lint"
  exit 1
fi

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  printf 'man --warnings:\n%s\n' "$warnings"
  exit 1
fi

rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
if ! grep -q "^moldux $version " <<<"$rendered"; then
  echo "the page does not show moldux $version in its footer:"
  tail -n 1 <<<"$rendered"
  exit 1
fi
echo "$page: no lint messages, no man warnings, version $version"
