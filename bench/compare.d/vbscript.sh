#!/bin/sh
# The script engine: Len of a 1 MB string beside Len of one character, 80,000 appends beside
# the same text built through an array and Join, a Shell sort and a quicksort of 100,000 numbers
# beside `sort -n` of the same numbers, and the million-iteration loop beside awk running the
# same loop; then the smallest step of Timer seen in vbsrun. Min and median of several rounds.
set -e
. "$(dirname "$0")/../compare-lib.sh"
BIN="$ZANDREL_BENCH_BIN/vbscript_bench"
[ -x "$BIN" ] || { echo "vbscript_bench not built"; exit 0; }
ROUNDS="${ZANDREL_BENCH_ROUNDS:-5}"
echo "load average: $(load); $ROUNDS rounds each"
csv=$("$BIN" --benchmark_repetitions="$ROUNDS" --benchmark_format=csv 2>/dev/null)
stat_of() { gbench_stats "$csv" "$1"; }
us_per() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.3f", t * 1000 / n }'; }
ms_of() { awk -v s="$1" 'BEGIN { printf "%.1f", s * 1000 }'; }

stat_of BM_Len/1048576; a_min=$MIN a_med=$MED
stat_of BM_Len/1
echo "Len of 1 MB, per loop step with its assignment: min $(us_per "$a_min" 10000) us median $(us_per "$a_med" 10000) us   of 1 character: min $(us_per "$MIN" 10000) us median $(us_per "$MED" 10000) us (goal under 1 us)"
stat_of BM_Append80000; a_min=$MIN a_med=$MED
stat_of BM_JoinAppend80000
echo "80,000 appends s = s & piece: min ${a_min} ms median ${a_med} ms   array and Join: min ${MIN} ms median ${MED} ms   ratio $(ratio "$a_min" "$MIN") / $(ratio "$a_med" "$MED") (goal under 100 ms)"

# The same 100,000 numbers as the benchmark's scripts make.
NUMS="$ZANDREL_BENCH_DATA/vbscript-numbers.txt"
awk 'BEGIN { x = 12345; for (i = 0; i < 100000; i++) { x = (x * 1103 + 12345) % 1000003; print x } }' >"$NUMS"
rounds "$ROUNDS" sort -n "$NUMS"; s_min=$(ms_of "$MIN") s_med=$(ms_of "$MED")
for k in ShellSort QuickSort; do
  stat_of "BM_${k}100000"
  echo "$k of 100,000 numbers: min ${MIN} ms median ${MED} ms   sort -n: min ${s_min} ms median ${s_med} ms (goal under 1000 ms)"
done

stat_of BM_MillionIterationLoop; l_min=$MIN l_med=$MED
rounds "$ROUNDS" awk 'function addone(n) { return n + 1 }
  BEGIN { t = 0; for (i = 1; i <= 1000000; i++) { t = (t + i * 3) % 1000003; s = "n" i; t = addone(t) }; print t, s }'
echo "million-iteration loop: min ${l_min} ms median ${l_med} ms   awk, the same loop: min $(ms_of "$MIN") ms median $(ms_of "$MED") ms (goal under 300 ms)"

VBSRUN="$ZANDREL_PROGRAM_DIR/vbsrun"
if [ -x "$VBSRUN" ]; then
  SCRIPT="$ZANDREL_BENCH_DATA/vbscript-timer.vbs"
  printf 'best = 1\nFor k = 1 To 20\n  t = Timer\n  Do\n    u = Timer\n  Loop While u = t\n  If u > t And u - t < best Then best = u - t\nNext\nWScript.Echo Round(best * 1000, 3)\n' >"$SCRIPT"
  echo "smallest step of Timer in vbsrun: $("$VBSRUN" "$SCRIPT") ms (goal 1 ms or less)"
fi
