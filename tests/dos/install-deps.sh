#!/usr/bin/env bash
# Installs DOSBox, which the DOS script cases run the generated scripts in,
# from Debian's package when it is missing. Does nothing when it is there.
set -euo pipefail
if command -v dosbox >/dev/null 2>&1; then
  exit 0
fi
if [ "$(id -u)" = 0 ]; then sudo=""; else sudo="sudo"; fi
echo "== installing dosbox"
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
  install -y -qq --no-install-recommends dosbox
