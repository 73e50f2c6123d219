#!/bin/sh
# A captured tool's output into the tool output pane: seq 1 5000000 (about 38 MB) to its last
# repaint beside `seq 1 5000000 | cat > /dev/null`; the longest wait of a 10 ms window timer
# meanwhile; and the delay to a tool's first line on the screen.
set -e
BIN="$ZANDREL_BENCH_BIN/tools_runner_bench"
[ -x "$BIN" ] || { echo "tools_runner_bench not built"; exit 0; }
csv=$("$BIN" --benchmark_format=csv 2>/dev/null)
field() { echo "$csv" | awk -F, -v n="$1" -v c="$2" 'index($1, n) == 1 || index($1, "\"" n) == 1 { print $c; exit }'; }
cap_ms=$(field BM_CaptureSeq 3)
first_ms=$(field BM_FirstOutput 3)
gap_ms=$(echo "$csv" | awk -F, '/^name,/ { for (i = 1; i <= NF; ++i) { h = $i; gsub(/"/, "", h); if (h == "longest_gap_ms") c = i } }
  index($1, "\"BM_CaptureSeq") == 1 { print $c; exit }')
best=""
for i in 1 2 3 4 5; do
  t0=$(date +%s%N); seq 1 5000000 | cat > /dev/null; t1=$(date +%s%N)
  t=$(( (t1 - t0) / 1000000 ))
  if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
echo "capture seq 1 5000000: ${cap_ms} ms   seq | cat: ${best} ms   ratio: $(awk -v a="$cap_ms" -v b="$best" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')x (goal within 20x)"
echo "longest wait of a 10 ms window timer during it: ${gap_ms} ms (goal under 100 ms)"
echo "start to first output line on screen: ${first_ms} ms (goal under 50 ms; the timer's 10 ms step bounds it)"
