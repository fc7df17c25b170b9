#!/usr/bin/env bash
# The speed and memory of reading a definition file, on files made here:
#   (a) 1 GiB of comment lines before the end mark, in a minimal valid episode
#       (one map and its .MAP file), compiled by a whole run of moldux and
#       timed against `wc -l` of the same file in the same run: moldux must
#       take at most twice as long;
#   (b) the peak memory of that run, which must stay under 16 MiB;
#   (c) a definition whose one comment field is 60 MiB long.
# Each time is the best of ROUNDS runs (default 5), wc and moldux taking turns
# on a file already in the page cache. Needs /usr/bin/time (Debian: time) and
# about 1.1 GiB in the temporary folder. Exit status 1 when a limit is missed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench-definition"
rounds=${ROUNDS:-5}
max_ratio=2.0
max_memory_kib=$((16 * 1024))

if [[ ! -x /usr/bin/time ]]; then
  echo "definition-bench: /usr/bin/time is needed (apt-get install time)" >&2
  exit 2
fi

echo "Building (Release) in $build ..."
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOLDUX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target moldux_core >/dev/null
moldux="$build/moldux"
if ! cmake --build "$build" -j"$(nproc)" --target moldux >/dev/null 2>&1; then
  moldux=""
fi
# The definition input alone (fields, sections, entries, presence checks),
# built with the same compiler and flags from the Release library.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
driver="$build/definition-bench-driver"
"$cxx" -std=c++20 -O3 -DNDEBUG -I"$root/src" "$root/bench/definition-bench-driver.cc" \
  "$build/libmoldux_core.a" -o "$driver"

work=$(mktemp -d "${TMPDIR:-/tmp}/moldux-definition-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# One MiB of assorted comment lines (CR LF, ";" and ":" comments, some indented,
# no commas), repeated up to exactly 1 GiB.
awk 'BEGIN {
  split("the episode|its maps|a secret area|the music|sound twelve thousand|art for the " \
        "walls|a note to self|keys and doors|the boss level|credits", words, "|");
  total = 0; n = 0; target = 1048576;
  while (total < target - 200) {
    n++;
    line = (n % 3 == 0 ? ": " : "; ") words[n % 10 + 1];
    len = 10 + (n * 37) % 110;
    while (length(line) < len) line = line " " words[(n + length(line)) % 10 + 1];
    line = substr(line, 1, len);
    if (n % 7 == 0) line = "   " line;
    printf "%s\r\n", line; total += length(line) + 2;
  }
  pad = target - total - 2; line = ";";
  while (length(line) < pad) line = line "x";
  printf "%s\r\n", line;
}' > block.txt
[[ $(wc -c < block.txt) -eq 1048576 ]] || { echo "definition-bench: bad block" >&2; exit 2; }
{
  printf '[epi]\r\nBench episode\r\n[map]\r\nE1M1 "Bench map" song\r\n'
  for _ in $(seq 1024); do cat block.txt; done
  printf '[end]\r\n'
} > BIG.DEF
printf 'map' > E1M1.MAP
{
  printf '[map]\r\nE1M1 "Bench map"\r\n; '
  head -c $((60 * 1024 * 1024)) /dev/zero | tr '\0' 'x'
  printf '\r\n[end]\r\n'
} > LONG.DEF
rm block.txt

# Runs its arguments once with "BENCH" on standard input; sets run_time (µs)
# and run_memory (peak, KiB).
measure() {
  local start end
  start=$(date +%s%N)
  if ! echo BENCH | /usr/bin/time -f %M -o memory.txt "$@" >/dev/null 2>run.txt; then
    echo "definition-bench: failed: $*" >&2
    cat run.txt >&2
    exit 2
  fi
  end=$(date +%s%N)
  run_time=$(((end - start) / 1000))
  run_memory=$(tail -n 1 memory.txt)
}

# The best time (µs) and largest peak memory of `rounds` runs of each command,
# taking turns: best_a and memory_a for the first, best_b and memory_b for the
# second. Commands are words separated by blanks.
compare() {
  local first=$1 second=$2
  best_a="" best_b="" memory_a=0 memory_b=0
  measure $first  # fills the page cache
  for _ in $(seq "$rounds"); do
    measure $first
    if [[ -z $best_a || $run_time -lt $best_a ]]; then best_a=$run_time; fi
    if ((run_memory > memory_a)); then memory_a=$run_memory; fi
    measure $second
    if [[ -z $best_b || $run_time -lt $best_b ]]; then best_b=$run_time; fi
    if ((run_memory > memory_b)); then memory_b=$run_memory; fi
  done
}

seconds() { awk -v us="$1" 'BEGIN { printf "%.3f s", us / 1e6 }'; }
speed() { awk -v us="$1" -v bytes="$2" 'BEGIN { printf "%.2f GB/s", bytes / us / 1e3 }'; }
mib() { awk -v kib="$1" 'BEGIN { printf "%.1f MiB", kib / 1024 }'; }

verdict=0
big_bytes=$(wc -c < BIG.DEF)
long_bytes=$(wc -c < LONG.DEF)
echo "Files: BIG.DEF $big_bytes bytes ($(wc -l < BIG.DEF) lines), LONG.DEF $long_bytes bytes"
echo "Best of $rounds runs each."
echo

if [[ -n $moldux ]]; then
  compare "wc -l BIG.DEF" "$moldux BIG.DEF"
  [[ -f "BENCH!.INI" ]] || { echo "definition-bench: the run wrote no episode INI" >&2; exit 2; }
  ratio=$(awk -v a="$best_b" -v b="$best_a" 'BEGIN { printf "%.2f", a / b }')
  ok_ratio=$(awk -v r="$ratio" -v m="$max_ratio" 'BEGIN { print (r <= m) ? "ok" : "TOO SLOW" }')
  ok_memory=$([[ $memory_b -lt $max_memory_kib ]] && echo ok || echo "TOO MUCH")
  echo "(a) 1 GiB of comment lines, whole run of moldux"
  echo "    wc -l:  $(seconds "$best_a")  $(speed "$best_a" "$big_bytes")"
  echo "    moldux: $(seconds "$best_b")  $(speed "$best_b" "$big_bytes")"
  echo "    time ratio moldux / wc -l: $ratio (limit $max_ratio) $ok_ratio"
  echo "(b) peak memory of that run: $(mib "$memory_b") (limit 16 MiB) $ok_memory;" \
    "wc -l: $(mib "$memory_a")"
  [[ $ok_ratio == ok && $ok_memory == ok ]] || verdict=1
else
  echo "(a), (b): moldux does not build yet; only the definition input is measured"
  verdict=1
fi

compare "wc -l BIG.DEF" "$driver BIG.DEF"
echo "    the definition input alone: $(seconds "$best_b")  $(speed "$best_b" "$big_bytes")," \
  "ratio $(awk -v a="$best_b" -v b="$best_a" 'BEGIN { printf "%.2f", a / b }')," \
  "peak $(mib "$memory_b")"

if [[ -n $moldux ]]; then
  compare "wc -l LONG.DEF" "$moldux LONG.DEF"
else
  compare "wc -l LONG.DEF" "$driver LONG.DEF"
fi
echo "(c) one comment field of 60 MiB"
echo "    wc -l:  $(seconds "$best_a")"
echo "    moldux: $(seconds "$best_b")  $(speed "$best_b" "$long_bytes"), peak memory $(mib "$memory_b")," \
  "ratio $(awk -v a="$best_b" -v b="$best_a" 'BEGIN { printf "%.2f", a / b }')"

exit "$verdict"
