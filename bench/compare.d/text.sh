#!/bin/sh
# Opening a 100 MB C-like source with CR LF line ends (read, fold line ends, count lines,
# build the block structure) beside `cat file >/dev/null` and `vim -u NONE -N -es -c q file`
# on the same file, best of five each; then the editing, lookup and colouring figures.
set -e
BIN="$ZANDREL_BENCH_BIN/text_bench"
[ -x "$BIN" ] || { echo "text_bench not built"; exit 0; }
FILE="$ZANDREL_BENCH_DATA/text-bench-100mb.c"
if ! command -v vim >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y vim-nox >/dev/null 2>&1 || true
  elif command -v sudo >/dev/null 2>&1; then sudo -n apt-get install -y vim-nox >/dev/null 2>&1 || true
  fi
fi
# The benchmark creates the file when it is missing.
# One run per group: the csv form wants the same counters on every row of a run.
csv=""
for f in 'BM_Open/' 'BM_TypeChar|BM_LineStart|BM_LineOfPos' 'BM_Colour' 'BM_Export|BM_CopyRtf'; do
  csv="$csv
$("$BIN" --benchmark_filter="$f" --benchmark_format=csv 2>/dev/null)"
done
ms() { echo "$csv" | awk -F, -v n="$1" 'index($1, n) == 1 || index($1, "\"" n) == 1 {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
    printf "%.3f", t; exit }'; }
ns() { echo "$csv" | awk -F, -v n="$1" 'index($1, n) == 1 || index($1, "\"" n) == 1 {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t *= 1000; if (u == "ms") t *= 1e6
    printf "%.1f", t; exit }'; }
best_ms() {
  best=""
  for i in 1 2 3 4 5; do
    t0=$(date +%s%N); "$@" >/dev/null 2>&1 || true; t1=$(date +%s%N)
    t=$(( (t1 - t0) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  awk -v t="$best" 'BEGIN { printf "%.3f", t / 1000 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
open_ms=$(ms BM_Open)
cat_ms=$(best_ms cat "$FILE")
echo "open 100 MB: ${open_ms} ms   cat: ${cat_ms} ms   ratio: $(ratio "$open_ms" "$cat_ms")x (goal under 8x)"
if command -v vim >/dev/null 2>&1; then
  vim_ms=$(best_ms vim -u NONE -N -es -c q "$FILE")
  echo "open 100 MB: ${open_ms} ms   vim: ${vim_ms} ms   ratio: $(ratio "$open_ms" "$vim_ms")x (goal under 0.5x)"
else
  echo "vim is not installed: no comparison with it"
fi
echo "$csv" | awk -F, 'index($1, "\"BM_Open") == 1 { printf "memory of the document / file size: %.2f (goal under 1.6)\n", $12 }'
echo "type a character at the start: $(ms 'BM_TypeChar/start0_mid1_end2:0') ms, middle: $(ms 'BM_TypeChar/start0_mid1_end2:1') ms, end: $(ms 'BM_TypeChar/start0_mid1_end2:2') ms (goal under 16 ms)"
echo "LineStart: $(ns BM_LineStart) ns   LineOfPos: $(ns BM_LineOfPos) ns (goal under 1000 ns)"
echo "LineOfPos at the end just after an edit at the top: $(ms BM_LineOfPosAfterEdit) ms"
col_ms=$(ms BM_Colour)
echo "colour the whole text (Seek + NextRun): ${col_ms} ms = $(awk -v t="$col_ms" 'BEGIN { printf "%.0f", 100 / (t / 1000) }') MB/s (goal 100 MB/s or more)"
cp_ms=$(best_ms cp "$FILE" "$ZANDREL_BENCH_DATA/text-bench-copy.out"); rm -f "$ZANDREL_BENCH_DATA/text-bench-copy.out"
for k in 0:RTF 1:HTML; do
  t=$(ms "BM_Export/rtf0_html1:${k%%:*}")
  echo "export 100 MB as ${k#*:}: ${t} ms   cp: ${cp_ms} ms   ratio: $(ratio "$t" "$cp_ms")x (goal under 2000 ms)"
done
echo "Copy as RTF of 1 MB: $(ms BM_CopyRtf1MB) ms (goal under 100 ms)"
