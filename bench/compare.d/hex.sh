#!/bin/sh
# Opening a 200 MB binary file beside `cat file >/dev/null` on the same file: the document read
# with the first screen laid out, and the editor's whole open path to the first painted screen.
# Min and median of several rounds.
set -e
. "$(dirname "$0")/../compare-lib.sh"
BIN="$ZANDREL_BENCH_BIN/hex_bench"
[ -x "$BIN" ] || { echo "hex_bench not built"; exit 0; }
FILE="$ZANDREL_BENCH_DATA/hex-200mb.bin"
# The benchmark creates the file when it is missing.
csv=$("$BIN" --benchmark_filter='BM_OpenFirstScreen|BM_InsertAtStart|BM_RowTextScreen' \
      --benchmark_format=csv 2>/dev/null)
ms() { echo "$csv" | awk -F, -v n="$1" 'index($1, n) {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
    printf "%.3f", t }'; }
ROUNDS="${ZANDREL_BENCH_ROUNDS:-5}"
echo "load average: $(load); $ROUNDS rounds each"
open_csv=$("$BIN" --benchmark_filter='BM_OpenFirstScreen' --benchmark_repetitions="$ROUNDS" \
           --benchmark_format=csv 2>/dev/null)
gbench_stats "$open_csv" BM_OpenFirstScreen; open_min=$MIN open_med=$MED
rounds "$ROUNDS" cat "$FILE"
cat_min=$(awk -v s="$MIN" 'BEGIN { printf "%.3f", s * 1000 }') cat_med=$(awk -v s="$MED" 'BEGIN { printf "%.3f", s * 1000 }')
echo "document read 200 MB, first screen laid out: min ${open_min} ms median ${open_med} ms   cat: min ${cat_min} ms median ${cat_med} ms   ratio: $(ratio "$open_min" "$cat_min")x / $(ratio "$open_med" "$cat_med")x"
OPEN="$ZANDREL_BENCH_BIN/open_bench"
if [ -x "$OPEN" ]; then
  real_csv=$(QT_QPA_PLATFORM=offscreen "$OPEN" --benchmark_filter=BM_OpenBinaryToFirstPaint \
             --benchmark_repetitions="$ROUNDS" --benchmark_format=csv 2>/dev/null)
  gbench_stats "$real_csv" BM_OpenBinaryToFirstPaint
  echo "real open 200 MB binary (template, frame, autosave, first painted screen): min ${MIN} ms median ${MED} ms   ratio to cat: $(ratio "$MIN" "$cat_min")x / $(ratio "$MED" "$cat_med")x (goal within 3x and under 500 ms)"
fi
echo "insert one byte at the start of 200 MB: $(ms BM_InsertAtStart) ms"
echo "row text of a 60-row screen: $(ms BM_RowTextScreen) ms"
VIEW="$ZANDREL_BENCH_BIN/hex_view_bench"
if [ -x "$VIEW" ]; then
  csv=$("$VIEW" --benchmark_format=csv 2>/dev/null)
  echo "paint a full window with its scroll bars, 41 rows: $(ms BM_PaintFullWindow/500) ms   83 rows: $(ms BM_PaintFullWindow/1000) ms"
  echo "paint the rows alone, 41 rows: $(ms BM_PaintRows/500) ms   83 rows: $(ms BM_PaintRows/1000) ms"
  echo "  the same glyph by glyph, 41 rows: $(ms BM_PaintRowsGlyphByGlyph/500) ms   83 rows: $(ms BM_PaintRowsGlyphByGlyph/1000) ms"
  echo "type one byte at the start of 200 MB in insert mode, with its repaint: $(ms BM_TypeAtStartOfBigFile) ms"
fi
