#!/usr/bin/env bash
# Checks the sources themselves, before anything is built, so that they stay
# clean: every shell script passes shellcheck at -S warning, and every C++
# source under src/, tests/, fuzz/ and bench/ is formatted as .clang-format
# says (Debian's clang-format-14, which gives the same result on every
# machine). Every check runs, and each failure is shown; the exit status is 1
# when any check failed.
#
#   bash tools/check-sources.sh     (needs shellcheck and clang-format-14;
#                                    tools/run-tests installs both)
#
# A further check is one more function below and one more line at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in shellcheck clang-format-14; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-sources: $tool is not installed (Debian package $tool; tools/run-tests installs it)" >&2
    exit 2
  fi
done

# The files of the project, NUL-separated: those git knows of (committed, or
# new and not ignored) that exist; outside a git checkout, every file but the
# build folders.
project_files() {
  local file
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' file; do
      if [ -f "$file" ] && [ ! -L "$file" ]; then printf '%s\0' "$file"; fi
    done < <(git ls-files -z --cached --others --exclude-standard)
  else
    find . \( -path './build*' -o -path ./.git \) -prune -o -type f -printf '%P\0'
  fi
}

# The shell scripts: named *.sh, or starting with a shebang that names sh,
# bash, dash or ksh (tools/run-tests and the other commands have no
# extension), so a new script is found without being listed anywhere.
shell_scripts() {
  local file first
  while IFS= read -r -d '' file; do
    case $file in
      *.sh) printf '%s\0' "$file" ;;
      *)
        first=""
        IFS= read -r -n 128 first <"$file" || true
        if [[ $first =~ ^#!.*[/\ ](ba|da|k)?sh([[:space:]]|$) ]]; then printf '%s\0' "$file"; fi
        ;;
    esac
  done < <(project_files)
}

# The C++ sources and headers of the program, its tests, fuzz targets and
# benchmarks.
cpp_sources() {
  local file
  while IFS= read -r -d '' file; do
    case $file in
      src/*.cc | src/*.h | tests/*.cc | tests/*.h | fuzz/*.cc | fuzz/*.h | bench/*.cc | bench/*.h)
        printf '%s\0' "$file"
        ;;
    esac
  done < <(project_files)
}

check_shell_scripts() {
  local scripts
  mapfile -d '' scripts < <(shell_scripts)
  echo "== shellcheck -S warning: ${#scripts[@]} shell scripts"
  shellcheck -S warning "${scripts[@]}"
}

check_cpp_format() {
  local sources
  mapfile -d '' sources < <(cpp_sources)
  echo "== clang-format-14 --dry-run -Werror: ${#sources[@]} C++ files"
  clang-format-14 --dry-run -Werror "${sources[@]}"
}

status=0
check_shell_scripts || status=1
check_cpp_format || status=1
if ((status != 0)); then
  echo "check-sources: the sources are not clean (see above)" >&2
fi
exit "$status"
