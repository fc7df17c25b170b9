#!/usr/bin/env bash
# Cross-builds MOLDUX for 64-bit Windows with MinGW-w64, runs the whole test
# suite under Wine, checks that the demo episode compiled by moldux.exe gives
# the same files, byte for byte, as the Linux build (with and without --zip
# and --ports-zip, so both archives too), and makes and checks the release
# zip.
# Headless: Wine gets a fresh prefix in a temporary folder and no display.
# Installs what a fresh machine lacks from Debian's packages.
#
#   bash tools/test-windows.sh        (build folder: build-mingw/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-mingw"
reference="$build/linux-reference"
jobs=$(nproc)
started=$(date +%s)


bash "$root/tools/install-missing" cmake make g++ g++-mingw-w64-x86-64 mingw-w64-tools googletest wine wine64 \
  python3 util-linux libz-mingw-w64-dev zlib1g-dev unzip libarchive-tools 7zip

# Wine: a prefix of its own for this run, no debug chatter, no window. The
# server is started first with its input and output detached; otherwise it
# inherits ctest's pipes and ctest waits for it to close them.
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/moldux-wine.XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko set-up dialogs
unset DISPLAY WAYLAND_DISPLAY
# Every Windows program starts through tools/wine-run, which turns address
# space randomisation off: with it on, Wine's start-up fails now and then
# (the reason is in that file). Where the system refuses, say so.
wine="$root/tools/wine-run"
if ! setarch -R true 2>/dev/null; then
  echo "warning: setarch -R is refused here, so Wine runs with address space" \
    "randomisation and a test may fail at random before it starts" >&2
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/moldux-demo.XXXXXX")

stop_wine() {
  # Debian's wineserver keeps its socket in a folder of its own under TMPDIR,
  # named in the prefix, and leaves that folder behind when it stops.
  local server_folder=""
  if [ -f "$WINEPREFIX/wineserver" ]; then server_folder=$(cat "$WINEPREFIX/wineserver"); fi
  wineserver -k </dev/null >/dev/null 2>&1 || true
  wineserver -w </dev/null >/dev/null 2>&1 || true
  case $server_folder in
    wine-??????) rm -rf "${TMPDIR:-/tmp}/$server_folder" ;;
  esac
  rm -rf "$WINEPREFIX" "$scratch"
}
trap stop_wine EXIT

echo "== starting Wine in $WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
"$wine" wineboot.exe -i </dev/null >/dev/null 2>&1

echo "== cross build for Windows in $build"
# A release build as the README's own (-O3), so the tests run the very
# program that the zip holds; CMakeLists.txt turns off GCC 12's false
# -Wrestrict warning at -O3, which -Werror would otherwise make fatal.
# -U drops the -O2 flags that a build folder of earlier versions of this
# script keeps in its cache.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -UCMAKE_CXX_FLAGS_RELEASE -DMOLDUX_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
cmake --build "$build" -j"$jobs"

echo "== test suite under Wine"
# explain_failed_tests: a test that fails under Wine may have failed before
# its program ran, with nothing to show under WINEDEBUG=-all. Each failed test
# runs once more with Wine's error channel on, and its exit status and output
# are shown. That is for the reader only: the run has failed either way.
explain_failed_tests() {
  local failed="$build/Testing/Temporary/LastTestsFailed.log" number name log status
  local -a run
  [ -f "$failed" ] || return 0
  while IFS=: read -r number name; do
    # The test as ctest runs it: folder, environment and command, NUL-separated.
    mapfile -d '' run < <(ctest --test-dir "$build" --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    if test["name"] == sys.argv[1]:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        fields = [properties.get("WORKING_DIRECTORY", sys.argv[2])]
        fields += ["env"] + properties.get("ENVIRONMENT", []) + test["command"]
        sys.stdout.write("".join(field + "\0" for field in fields))
' "$name" "$build")
    if ((${#run[@]} < 3)); then
      echo "== diagnosis: ctest does not list $name"
      continue
    fi
    log="$scratch/rerun-$number.log"
    status=0
    (cd "${run[0]}" && WINEDEBUG=err+all timeout 120 "${run[@]:1}") </dev/null >"$log" 2>&1 || status=$?
    echo "== diagnosis only, does not count: $name once more with WINEDEBUG=err+all, exit status $status"
    cat "$log"
  done <"$failed"
}
if ! ctest --test-dir "$build" --output-on-failure --timeout 120 -j"$jobs"; then
  explain_failed_tests
  exit 1
fi

echo "== write faults under a file-size limit, links, a FIFO and a gone reader, under Wine"
python3 "$root/tests/windows/write_faults.py" "$wine" "$build/moldux.exe"

echo "== demo episode: Windows build against Linux build (SOURCE_DATE_EPOCH=0)"
cmake -S "$root" -B "$reference" -DCMAKE_BUILD_TYPE=Release -UCMAKE_CXX_FLAGS_RELEASE \
  -DMOLDUX_BUILD_TESTS=OFF >/dev/null
cmake --build "$reference" -j"$jobs" --target moldux >/dev/null
# A sound of 1 MB of noise, for an archive whose members span the writer's blocks.
head -c 1000000 /dev/urandom >"$scratch/noise.raw"
run_demo() {  # run_demo FOLDER VARIANT PROGRAM... : compiles the demo in FOLDER as project DEMO
  local folder=$1 variant=$2
  shift 2
  local options=()
  cp -R "$root/examples/demo" "$folder"
  case $variant in
    zip) options=(--zip) ;;
    zip-large) options=(--zip --ports-zip) && cp "$scratch/noise.raw" "$folder/HOWL.RAW" ;;
    # The demo's first map plays the song CRYPT: a stand-in for it goes in.
    ports-zip) options=(--ports-zip) && printf 'MThd stand-in\r\n' >"$folder/crypt.mid" ;;
  esac
  (cd "$folder" && printf 'DEMO\n' | SOURCE_DATE_EPOCH=0 "$@" "${options[@]}" demo.def \
    >"$folder.log")
}
# Without options, with --zip and with --ports-zip (the archives compared byte
# for byte), and with both over a large member.
for variant in plain zip ports-zip zip-large; do
  run_demo "$scratch/linux-$variant" "$variant" "$reference/moldux"
  run_demo "$scratch/windows-$variant" "$variant" "$wine" "$build/moldux.exe"
  if ! diff -r "$scratch/linux-$variant" "$scratch/windows-$variant"; then
    echo "the Windows build wrote other files than the Linux build ($variant)" >&2
    exit 1
  fi
  if ! cmp -s "$scratch/linux-$variant.log" "$scratch/windows-$variant.log"; then
    echo "the Windows build showed other console output than the Linux build ($variant)" >&2
    diff "$scratch/linux-$variant.log" "$scratch/windows-$variant.log" | cat -A >&2 || true
    exit 1
  fi
  echo "identical ($variant): $(cd "$scratch/windows-$variant" && find . -type f | sort | tr '\n' ' ')"
done
for archive in zip/DEMO!.ZIP zip-large/DEMO!.ZIP ports-zip/DEMO@.ZIP zip-large/DEMO@.ZIP; do
  if [ ! -s "$scratch/windows-$archive" ]; then
    echo "the run with ${archive%%/*} wrote no ${archive#*/}" >&2
    exit 1
  fi
done

echo "== release package"
if [ ! -f "$build/CPackConfig.cmake" ]; then
  echo "no package set-up: CMakeLists.txt must include cmake/packaging.cmake" >&2
  exit 1
fi
(cd "$build" && cpack -G ZIP >/dev/null)
package=$(ls "$build"/moldux-*-win64.zip)
listing=$(cmake -E tar tf "$package")
for wanted in moldux.exe LICENSE.txt README.txt README.md examples/demo/demo.def \
  examples/secret/secret.def; do
  if ! grep -q "/$wanted\$" <<<"$listing"; then
    echo "$package lacks $wanted" >&2
    exit 1
  fi
done
# What Notepad users open first: every line of the two .txt files ends in CR LF.
mkdir "$scratch/zip"
(cd "$scratch/zip" && cmake -E tar xf "$package")
for text in README.txt LICENSE.txt; do
  file=$(find "$scratch/zip" -name "$text")
  if grep -q $'[^\r]$' "$file" || grep -q $'^$' "$file"; then
    echo "$text in $package has lines that do not end in CR LF" >&2
    exit 1
  fi
done
echo "$package"

echo "== done in $(($(date +%s) - started)) s"
