#!/usr/bin/env bash
# Checks a manual page as the Debian tools do: `mandoc -T lint` prints no
# message at all (style messages included), `man --warnings` renders it
# without a warning (lintian's check), and the rendered page shows VERSION.
# With PROGRAM and README, also checks that the page's OPTIONS, the options
# that `PROGRAM --help` lists and those of the README's Options table are
# the same, and that `PROGRAM --version` shows VERSION.
#   bash check-man-page.sh PAGE VERSION [PROGRAM README]
set -euo pipefail
page=$1
version=$2
program=${3:-}
readme=${4:-}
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

if [ -n "$program" ]; then
  # Option spellings (-n, --name, ...) in a text, one per line, sorted.
  spellings() { grep -oE -- '(^|[ ,`|])--?[A-Za-z][A-Za-z-]*' | sed 's/^[ ,`|]//' | sort -u; }
  in_page=$(sed -n '/^OPTIONS/,/^[A-Z]/p' <<<"$rendered" | grep -E '^ {7}-' | spellings)
  in_help=$("$program" --help </dev/null | grep -E '^  ' | spellings)
  in_readme=$(sed -n '/^## Options/,/^## [^O]/p' "$readme" | grep -E '^\| `' | cut -d'|' -f2 | spellings)
  if [ "$in_page" != "$in_help" ] || [ "$in_page" != "$in_readme" ]; then
    echo "the options differ:"
    paste <(echo "man page:"; echo "$in_page") <(echo "--help:"; echo "$in_help") \
      <(echo "README:"; echo "$in_readme")
    exit 1
  fi
  shown=$("$program" --version </dev/null)
  if [ "$shown" != "moldux $version" ]; then
    echo "--version shows \"$shown\", not \"moldux $version\""
    exit 1
  fi
  echo "options of the page, --help and the README:" $in_page
fi
echo "$page: no lint messages, no man warnings, version $version"
