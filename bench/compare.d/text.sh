#!/bin/sh
# Opening a 100 MB C-like source with CR LF line ends beside `cat file >/dev/null` and
# `vim -u NONE -N -es -c q file` on the same file: the document read alone (read, fold line
# ends, count lines, build the block structure) and the editor's whole open path to the first
# painted screen. Then saving, editing, lookup and colouring. Min and median of several rounds.
set -e
. "$(dirname "$0")/../compare-lib.sh"
BIN="$ZANDREL_BENCH_BIN/text_bench"
[ -x "$BIN" ] || { echo "text_bench not built"; exit 0; }
FILE="$ZANDREL_BENCH_DATA/text-bench-100mb.c"
if ! command -v vim >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y vim-nox >/dev/null 2>&1 || true
  elif command -v sudo >/dev/null 2>&1; then sudo -n apt-get install -y vim-nox >/dev/null 2>&1 || true
  fi
fi
ROUNDS="${ZANDREL_BENCH_ROUNDS:-5}"
echo "load average: $(load); $ROUNDS rounds each"
# The benchmark creates the file when it is missing.
# One run per group: the csv form wants the same counters on every row of a run.
open_csv=$("$BIN" --benchmark_filter='BM_Open/' --benchmark_repetitions="$ROUNDS" \
           --benchmark_format=csv 2>/dev/null)
csv=""
for f in 'BM_TypeChar|BM_LineStart|BM_LineOfPos' 'BM_Export|BM_CopyRtf' 'BM_ColourLineAfter'; do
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
ms_of() { awk -v s="$1" 'BEGIN { printf "%.3f", s * 1000 }'; }

gbench_stats "$open_csv" BM_Open; open_min=$MIN open_med=$MED
rounds "$ROUNDS" cat "$FILE"; cat_min=$(ms_of "$MIN") cat_med=$(ms_of "$MED")
echo "document read (BM_Open) 100 MB: min ${open_min} ms median ${open_med} ms   cat: min ${cat_min} ms median ${cat_med} ms   ratio: $(ratio "$open_min" "$cat_min")x / $(ratio "$open_med" "$cat_med")x (goal within 5x)"
vim_min="" vim_med=""
if command -v vim >/dev/null 2>&1; then
  if rounds "$ROUNDS" vim -u NONE -N -es -c q "$FILE"; then
    vim_min=$(ms_of "$MIN") vim_med=$(ms_of "$MED")
    echo "vim -u NONE -N -es -c q, 100 MB: min ${vim_min} ms median ${vim_med} ms"
  else
    echo "vim failed on the file: no comparison with it"
  fi
else
  echo "vim is not installed: no comparison with it"
fi
OPEN="$ZANDREL_BENCH_BIN/open_bench"
if [ -x "$OPEN" ]; then
  real_csv=$(QT_QPA_PLATFORM=offscreen "$OPEN" --benchmark_filter=BM_OpenTextToFirstPaint \
             --benchmark_repetitions="$ROUNDS" --benchmark_format=csv 2>/dev/null)
  gbench_stats "$real_csv" BM_OpenTextToFirstPaint
  echo "real open 100 MB text (template, frame, autosave, first painted screen): min ${MIN} ms median ${MED} ms   ratio to cat: $(ratio "$MIN" "$cat_min")x / $(ratio "$MED" "$cat_med")x   to vim: $(ratio "$MIN" "$vim_min")x / $(ratio "$MED" "$vim_med")x (goal under 0.5x vim)"
fi
echo "$open_csv" | awk -F, 'index($1, "\"BM_Open") == 1 { printf "memory of the document / file size: %.2f (goal under 1.6)\n", $12; exit }'
echo "type a character at the start: $(ms 'BM_TypeChar/start0_mid1_end2:0') ms, middle: $(ms 'BM_TypeChar/start0_mid1_end2:1') ms, end: $(ms 'BM_TypeChar/start0_mid1_end2:2') ms (goal under 16 ms)"
echo "LineStart: $(ns BM_LineStart) ns   LineOfPos: $(ns BM_LineOfPos) ns (goal under 1000 ns)"
echo "LineOfPos at the end just after an edit at the top: $(ms BM_LineOfPosAfterEdit) ms"
save_csv=$("$BIN" --benchmark_filter='BM_Save|BM_WriteFsync' --benchmark_repetitions="$ROUNDS" \
           --benchmark_format=csv 2>/dev/null)
gbench_stats "$save_csv" BM_Save; save_min=$MIN save_med=$MED
gbench_stats "$save_csv" BM_WriteFsync
echo "save 100 MB with CR LF: min ${save_min} ms median ${save_med} ms   one write + fsync of the same bytes: min ${MIN} ms median ${MED} ms   ratio: $(ratio "$save_min" "$MIN")x / $(ratio "$save_med" "$MED")x (goal within 1.3x)"
col_csv=$("$BIN" --benchmark_filter='BM_Colour/' --benchmark_repetitions="$ROUNDS" \
          --benchmark_format=csv 2>/dev/null)
gbench_stats "$col_csv" BM_Colour
mbs() { awk -v t="$1" 'BEGIN { printf "%.0f", 100 / (t / 1000) }'; }
echo "colour the whole text (Seek + NextRun): min ${MIN} ms = $(mbs "$MIN") MB/s, median ${MED} ms = $(mbs "$MED") MB/s (goal 300 MB/s or more)"
rounds "$ROUNDS" cp "$FILE" "$ZANDREL_BENCH_DATA/text-bench-copy.out"
rm -f "$ZANDREL_BENCH_DATA/text-bench-copy.out"
cp_min=$(ms_of "$MIN") cp_med=$(ms_of "$MED")
for k in 0:RTF 1:HTML; do
  t=$(ms "BM_Export/rtf0_html1_utf8rtf2_utf8html3:${k%%:*}/")
  echo "export 100 MB as ${k#*:}: ${t} ms   cp: min ${cp_min} ms median ${cp_med} ms   ratio: $(ratio "$t" "$cp_min")x (goal under 2000 ms)"
done
echo "seek to a line start and colour the line: $(ns BM_ColourLineAfterSeek) ns   the same after a jump between the first and the last line: $(ns BM_ColourLineAfterFarJump) ns"
echo "Copy as RTF of 1 MB: $(ms BM_CopyRtf1MB) ms (goal under 100 ms)"
