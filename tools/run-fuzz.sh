#!/usr/bin/env bash
# Builds the libFuzzer targets under fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, and runs each of them for a
# bounded time, all at once. Installs clang and its runtime from
# Debian's packages when they are missing. Needs no terminal.
#
#   tools/run-fuzz.sh [SECONDS] [JOBS]
#
# SECONDS: time for each target (default 30). JOBS: fuzzing processes per
# target (default 1; more use libFuzzer's fork mode). Each target keeps its
# growing corpus in build-fuzz/corpus/TARGET (the seeds in fuzz/seeds/TARGET
# are read, never written) and its log in build-fuzz/logs/TARGET.log. An input
# that breaks a rule, crashes or trips a sanitizer is saved in
# build-fuzz/artifacts/TARGET/; the script then ends with exit status 1.
# Replay one with: build-fuzz/TARGET_fuzzer FILE
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}
jobs=${2:-1}
build="$root/build-fuzz"
targets=(definition number whole_run generated_episode)

case "$seconds$jobs" in
  *[!0-9]*) echo "usage: tools/run-fuzz.sh [SECONDS] [JOBS]" >&2; exit 2 ;;
esac


if ! command -v dpkg >/dev/null; then
  echo "run-fuzz: needs a Debian system (clang and libclang-rt-14-dev)" >&2
  exit 2
fi
bash "$root/tools/install-missing" clang libclang-rt-14-dev cmake make

# Warnings are errors here too, as in the test build: clang warns of what GCC
# lets pass (an unused constant, say).
echo "== building the fuzz targets in $build"
mkdir -p "$build/logs"
if ! { cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Werror &&
       cmake --build "$build" -j"$(nproc)"; } >"$build/logs/build.log" 2>&1; then
  tail -n 40 "$build/logs/build.log"
  echo "run-fuzz: the build failed (log: $build/logs/build.log)" >&2
  exit 2
fi

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096
           -dict="$root/fuzz/moldux.dict" -artifact_prefix="$build/artifacts/$target/"
           -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then options+=(-fork="$jobs"); fi
  echo "== fuzzing $target for ${seconds}s ($jobs process(es))"
  (cd "$build/logs" &&
    exec "$build/${target}_fuzzer" "${options[@]}" "$build/corpus/$target" \
      "$root/fuzz/seeds/$target" >"$target.log" 2>&1) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build/logs/$target.log"
  if wait "${pids[$i]}"; then result=clean; else result=FINDING; status=1; fi
  # Executions: the final statistics, or in fork mode the last progress line.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ -z "$runs" ]; then runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1); fi
  printf '== %-17s %-8s %s executions\n' "$target" "$result" "${runs:-?}"
  if [ "$result" = FINDING ]; then
    grep -E -A 12 '^== broken rule|ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error' \
      "$log" | head -n 40 || tail -n 40 "$log"
    ls "$build/artifacts/$target"
  fi
done
exit "$status"
