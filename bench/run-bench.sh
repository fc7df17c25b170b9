#!/usr/bin/env bash
# The cost of one whole run on a maximal episode: 26 maps each with a quote
# file of 200 messages, 25 art entries and 25 sound files of 1 MB (a list can
# hold 26 entries only when it comes last, so the maps take the 26th). The run
# is timed against `cat` of all its input files, with its peak memory and the
# system calls it makes; every generated file must take exactly one write (to
# its temporary file) and one rename into place. Then `moldux --check` of the
# same episode, which must take at most twice as long as the run and open no
# file for writing. The run with --zip is timed against `gzip -6 -c` over the
# files it packs (the same input bytes) and must take at most 1.5 times as
# long. Last, a run on one map with a quote file of 200 MB gives the peak
# memory of a huge input, and runs on a quote file with one message of 64
# MiB must stay under 160 MiB of peak memory, with and without --keep-case
# and in --check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
rounds=${ROUNDS:-20}
zip_rounds=${ZIP_ROUNDS:-5}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMOLDUX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target moldux >/dev/null
moldux="$build/moldux"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

{
  printf '[epi]\r\nthe maximal episode\r\n[art]\r\n'
  for i in $(seq 100 124); do printf '%d art%02d\r\n' "$i" $((i - 100)); done
  printf '[snd]\r\n'
  for i in $(seq 0 24); do printf '%d snd%02d\r\n' $((12000 + i)) "$i"; done
  printf '[map]\r\n'
  for i in $(seq 1 26); do printf 'map%02d "map number %d" song%02d\r\n' "$i" "$i" "$i"; done
  printf '[end]\r\n'
} > MAX.DEF
for i in $(seq 0 24); do
  printf 'art %d\r\n' "$i" > "ART$(printf %02d "$i").ART"
  head -c 1000000 /dev/urandom > "SND$(printf %02d "$i").RAW"
done
for i in $(seq 1 26); do
  name=$(printf MAP%02d "$i")
  printf 'map\r\n' > "$name.MAP"
  {
    printf '[aut]\r\nauthor of map %d\r\n[quo]\r\n' "$i"
    for m in $(seq 1 200); do printf '%02d message %d of map %d\r\n' $((m % 100)) "$m" "$i"; done
    printf '[end]\r\n'
  } > "$name.QUO"
done
inputs=(MAX.DEF ./*.ART ./*.RAW ./*.MAP ./*.QUO)

seconds() { # seconds [-n ROUNDS] COMMAND...: runs it ROUNDS times, prints the mean wall time
  local start end count=$rounds
  if [ "$1" = -n ]; then count=$2 && shift 2; fi
  start=$(date +%s.%N)
  for _ in $(seq "$count"); do "$@" >/dev/null 2>&1; done
  end=$(date +%s.%N)
  echo "($end - $start) / $count" | bc -l
}
run_moldux() { echo MAX | SOURCE_DATE_EPOCH=0 "$moldux" MAX.DEF; }
run_check() { "$moldux" --check MAX.DEF || true; }

run_moldux >/dev/null
moldux_time=$(seconds run_moldux)
cat_time=$(seconds cat "${inputs[@]}")
run_check >/dev/null
check_time=$(seconds run_check)
check_count=$(run_check | tail -1)
peak_kib=$( { echo MAX | /usr/bin/time -f %M "$moldux" MAX.DEF >/dev/null; } 2>&1 | tail -1)

# --zip: the archive against gzip over the same files, in the order it packs them.
run_zip() { echo MAX | SOURCE_DATE_EPOCH=0 "$moldux" --zip MAX.DEF; }
run_zip >/dev/null
packed=(MAX!.INI MAX#.BAT ./SND*.RAW ./ART*.ART ./MAP*.MAP MAX!.RSF)
zip_time=$(seconds -n "$zip_rounds" run_zip)
gzip_time=$(seconds -n "$zip_rounds" gzip -6 -c "${packed[@]}")
zip_ratio=$(echo "$zip_time / $gzip_time" | bc -l)
zip_peak_kib=$( { echo MAX | /usr/bin/time -f %M "$moldux" --zip MAX.DEF >/dev/null; } 2>&1 | tail -1)
zip_bytes=$(wc -c <MAX!.ZIP)
rm -f MAX!.ZIP

echo MAX | strace -f -y -e trace=write,pwrite64,rename -o writes.log "$moldux" MAX.DEF >/dev/null
echo MAX | strace -f -c -o syscalls.log "$moldux" MAX.DEF >/dev/null
strace -f -e trace=open,openat,creat,rename,renameat,renameat2,unlink,unlinkat -o check.log \
  "$moldux" --check MAX.DEF >/dev/null || true

printf 'input: %d files, %d bytes\n' "${#inputs[@]}" "$(cat "${inputs[@]}" | wc -c)"
printf 'moldux run:      %8.2f ms (mean of %d)\n' "$(echo "$moldux_time * 1000" | bc -l)" "$rounds"
printf 'cat of inputs:   %8.2f ms\n' "$(echo "$cat_time * 1000" | bc -l)"
printf 'ratio:           %8.2f\n' "$(echo "$moldux_time / $cat_time" | bc -l)"
printf 'peak memory:     %8d KiB\n' "$peak_kib"
printf 'moldux --check:  %8.2f ms (%s)\n' "$(echo "$check_time * 1000" | bc -l)" "$check_count"
check_ratio=$(echo "$check_time / $moldux_time" | bc -l)
printf 'check / run:     %8.2f (limit 2.00)\n' "$check_ratio"
printf -- '--zip: %d files, %d bytes packed into %d bytes\n' "${#packed[@]}" \
  "$(cat "${packed[@]}" | wc -c)" "$zip_bytes"
printf 'moldux --zip:    %8.2f ms (mean of %d)\n' "$(echo "$zip_time * 1000" | bc -l)" "$zip_rounds"
printf 'gzip -6 -c:      %8.2f ms\n' "$(echo "$gzip_time * 1000" | bc -l)"
printf 'ratio:           %8.2f (limit 1.5)\n' "$zip_ratio"
printf 'peak memory:     %8d KiB\n' "$zip_peak_kib"
# A file's writes (write, or pwrite64 at an offset) go to its temporary
# file, ".NAME.xxxxxxxx" beside it.
final_name() { sed "s|$work/||; s|^\.\(.*\)\.[a-z0-9]\{8\}$|\1|"; }
echo "writes per file:"
grep -o 'write\(64\)\?([0-9]*<[^>]*>' writes.log | sed 's/write\(64\)\?([0-9]*<//; s/>$//' | final_name |
  sort | uniq -c
echo "system calls (strace -c):"
cat syscalls.log

bad=$(grep -o 'write\(64\)\?([0-9]*<[^>]*>' writes.log | grep -v '<pipe\|<socket\|/dev/' |
  sed 's/write\(64\)\?([0-9]*<//; s/>$//' | final_name | sort | uniq -c | awk '$1 != 1' || true)
if [ -n "$bad" ]; then
  echo "FAIL: a generated file took more than one write:" >&2
  echo "$bad" >&2
  exit 1
fi
if grep -E 'O_WRONLY|O_RDWR|O_CREAT|creat\(|rename|unlink' check.log; then
  echo "FAIL: --check changed the folder" >&2
  exit 1
fi
if [ "$(echo "$check_ratio > 2" | bc -l)" = 1 ]; then
  echo "FAIL: --check took more than twice as long as the run" >&2
  exit 1
fi
generated=$(grep -o 'write\(64\)\?([0-9]*<[^>]*>' writes.log | grep -c '/\.MAX' || true)
renamed=$(grep -c 'rename("\.MAX[^"]*", "MAX[^"]*") = 0' writes.log || true)
echo "generated files written: $generated, each with one write; renamed into place: $renamed"
if [ "$renamed" != "$generated" ]; then
  echo "FAIL: not every generated file was renamed into place" >&2
  exit 1
fi

# One map with a quote file of two million messages (200 MB).
mkdir huge
cd huge
printf '[map]\r\nhuge "huge quotes"\r\n[end]\r\n' > HUGE.DEF
printf 'map\r\n' > HUGE.MAP
{
  printf '[aut]\r\nthe author\r\n[quo]\r\n'
  (yes '42 a message of about a hundred bytes, the same words again and again until the line is long enough' || true) |
    head -n 2000000 | sed 's/$/\r/'
  printf '[end]\r\n'
} > HUGE.QUO
huge_peak_kib=$( { echo HUGE | /usr/bin/time -f %M "$moldux" HUGE.DEF >/dev/null; } 2>&1 | tail -1)
printf 'huge quote file: %d bytes, peak memory %d KiB\n' "$(wc -c < HUGE.QUO)" "$huge_peak_kib"
# Four million warnings: 1000 are shown, the rest counted on one line.
huge_check_peak_kib=$( { /usr/bin/time -f %M "$moldux" --check HUGE.DEF >/dev/null || true; } 2>&1 | tail -1)
printf 'its --check:     peak memory %d KiB\n' "$huge_check_peak_kib"
# One map whose quote file holds a single message of 64 MiB, the longest
# field a file may hold: at most two copies of it may be alive at once (the
# reader's and its lower-case copy), in a run, with --keep-case and in
# --check, so the peak must stay under 160 MiB.
cd "$work"
mkdir long
cd long
printf '[map]\r\nlong "one long message"\r\n[end]\r\n' > LONG.DEF
printf 'map\r\n' > LONG.MAP
{
  printf '[quo]\r\n01 '
  head -c $(((64 << 20) - 3)) /dev/zero | tr '\0' 'm'
  printf '\r\n[end]\r\n'
} > LONG.QUO
long_limit_kib=163840
long_failed=""
for mode in run --keep-case --check; do
  options=()
  if [ "$mode" != run ]; then options=("$mode"); fi
  long_peak_kib=$( { echo LONG | /usr/bin/time -f %M "$moldux" "${options[@]}" LONG.DEF >/dev/null ||
    true; } 2>&1 | tail -1)
  printf 'one 64 MiB message, %-12s peak memory %d KiB (limit %d)\n' "$mode:" "$long_peak_kib" \
    "$long_limit_kib"
  if ((long_peak_kib >= long_limit_kib)); then long_failed="$long_failed $mode"; fi
  if [ "$mode" != --check ] && (($(wc -c < LONG!.INI) < (64 << 20))); then
    echo "FAIL: the 64 MiB message did not reach the INI ($mode)" >&2
    exit 1
  fi
done

if [ "$(echo "$zip_ratio > 1.5" | bc -l)" = 1 ]; then
  echo "FAIL: moldux --zip took more than 1.5 times as long as gzip -6" >&2
  exit 1
fi
if [ -n "$long_failed" ]; then
  echo "FAIL: one 64 MiB message took $long_limit_kib KiB or more:$long_failed" >&2
  exit 1
fi
