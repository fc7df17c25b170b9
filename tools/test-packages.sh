#!/usr/bin/env bash
# Builds the Linux release packages, the .tar.gz and the .deb, and checks them
# the way Debian's tools and a user would: lintian on the .deb (no error and
# no warning), the fields and files both packages must have, the man page
# rendered from each, --version and the README that --help names, and the
# demo episode compiled by the moldux unpacked from each package, compared
# byte for byte with what the test suite expects.
# The program is built as Debian builds packages: a release build with the
# flags of dpkg-buildflags (hardening included). Installs what a fresh
# machine lacks from Debian's packages.
#
#   bash tools/test-packages.sh        (build folder: build-release/)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build-release"
jobs=$(nproc)
started=$(date +%s)

bash "$root/tools/install-missing" cmake g++ make zlib1g-dev libgtest-dev binutils dpkg-dev file gzip \
  lintian man-db python3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/moldux-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "package test: $*" >&2
  exit 1
}

echo "== release build in $build"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The tests are built too (cpack builds every target before it installs):
# tools/run-tests runs the test that needs a release build from this folder.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOLDUX_WERROR=ON \
  -DMOLDUX_BUILD_TESTS=ON \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j"$jobs"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

echo "== packages of moldux $version"
rm -f "$build"/moldux[-_]*.deb "$build"/moldux-*.tar.gz "$build"/*.sha256
if ! (cd "$build" && cpack -G "TGZ;DEB" >"$scratch/cpack.log" 2>&1); then
  cat "$scratch/cpack.log" >&2
  fail "cpack failed"
fi
deb="$build/moldux_${version}_$(dpkg --print-architecture).deb"
tgz="$build/moldux-$version-Linux-$(uname -m).tar.gz"
for package in "$deb" "$tgz"; do
  [ -f "$package" ] || fail "cpack did not make $(basename "$package"): $(ls "$build")"
  echo "$package"
done

# run_demo PROGRAM DEMO_FOLDER NAME: compiles a copy of the demo episode with
# PROGRAM as project DEMO at the moment the expected files show, and compares
# every file it writes and its console output with tests/data/demo-expected.
run_demo() {
  local program=$1 folder="$scratch/$3"
  cp -R "$2" "$folder"
  (cd "$folder" && printf 'demo\n' | SOURCE_DATE_EPOCH=1324476309 TERM=xterm "$program" demo.def \
    >console.out 2>&1) || fail "$3: $program ended with status $?"
  for expected in "$root"/tests/data/demo-expected/*; do
    cmp "$expected" "$folder/$(basename "$expected")" || fail "$3: $(basename "$expected") differs"
  done
  # --zip: the archive, deflated by the zlib the package depends on.
  rm -rf "$folder" && cp -R "$2" "$folder"
  (cd "$folder" && "$program" --name demo --zip demo.def >console.out 2>&1) ||
    fail "$3: $program --zip ended with status $?"
  python3 -m zipfile -t "$folder/DEMO!.ZIP" >/dev/null || fail "$3: DEMO!.ZIP is broken"
  echo "$3: the demo episode compiles to the expected files, and zipped with --zip"
}

# check_man_page FILE: renders it as lintian does; man must not complain.
check_man_page() {
  local warnings
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $1: $warnings"
  MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "^moldux $version " ||
    fail "$1 does not show the version $version"
}

# check_program PROGRAM README: --version shows this version, and --help
# finds the README where the package put it.
check_program() {
  local shown readme
  shown=$("$1" --version </dev/null)
  [ "$shown" = "moldux $version" ] || fail "$1 --version shows \"$shown\""
  readme=$(realpath "$2")
  "$1" --help </dev/null | grep -qxF "Documentation: $readme" ||
    fail "$1 --help does not name $readme"
}

echo "== lintian"
status=0
lintian --fail-on error,warning --display-info "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian.log" || true
[ "$status" = 0 ] || fail "lintian reports errors or warnings on $(basename "$deb")"

echo "== the .deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = moldux ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Section)" = utils ] || fail "Section is $(field Section)"
grep -q 'libc6 (>=' <<<"$(field Depends)" || fail "Depends lacks libc6: $(field Depends)"
contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for wanted in ./usr/bin/moldux ./usr/share/man/man1/moldux.1.gz \
  ./usr/share/doc/moldux/copyright ./usr/share/doc/moldux/changelog.gz \
  ./usr/share/doc/moldux/README.md.gz ./usr/share/doc/moldux/examples/demo/demo.def \
  ./usr/share/doc/moldux/examples/secret/secret.def; do
  grep -qxF "$wanted" <<<"$contents" || fail "$(basename "$deb") lacks $wanted"
done
dpkg-deb -x "$deb" "$scratch/deb"
file "$scratch/deb/usr/bin/moldux" | grep -q ', stripped' || fail "the program in the .deb is not stripped"
cmp -s <(sed '1,5d' "$scratch/deb/usr/share/doc/moldux/copyright") "$root/LICENSE" ||
  fail "the copyright file does not end with the licence"
check_man_page "$scratch/deb/usr/share/man/man1/moldux.1.gz"
check_program "$scratch/deb/usr/bin/moldux" "$scratch/deb/usr/share/doc/moldux/README.md.gz"
run_demo "$scratch/deb/usr/bin/moldux" "$scratch/deb/usr/share/doc/moldux/examples/demo" deb-demo

echo "== the .tar.gz"
mkdir "$scratch/tgz"
tar -xzf "$tgz" -C "$scratch/tgz"
unpacked="$scratch/tgz/$(basename "$tgz" .tar.gz)"
for wanted in bin/moldux share/man/man1/moldux.1 share/doc/moldux/README.md \
  share/doc/moldux/LICENSE share/doc/moldux/examples/demo/demo.def \
  share/doc/moldux/examples/secret/secret.def; do
  [ -f "$unpacked/$wanted" ] || fail "$(basename "$tgz") lacks $wanted"
done
check_man_page "$unpacked/share/man/man1/moldux.1"
check_program "$unpacked/bin/moldux" "$unpacked/share/doc/moldux/README.md"
run_demo "$unpacked/bin/moldux" "$unpacked/share/doc/moldux/examples/demo" tgz-demo

echo "== packages checked in $(($(date +%s) - started)) s"
