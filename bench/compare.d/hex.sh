#!/bin/sh
# Opening a 200 MB binary file (read whole, lay out the first screen) beside
# `cat file >/dev/null` on the same file, best of five each.
set -e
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
open_ms=$(ms BM_OpenFirstScreen)
best=""
for i in 1 2 3 4 5; do
  t0=$(date +%s%N); cat "$FILE" >/dev/null; t1=$(date +%s%N)
  t=$(( (t1 - t0) / 1000 ))
  [ -z "$best" ] || [ "$t" -lt "$best" ] && best=$t
done
cat_ms=$(awk -v t="$best" 'BEGIN { printf "%.3f", t / 1000 }')
echo "open 200 MB, first screen: ${open_ms} ms   cat: ${cat_ms} ms   ratio: $(awk -v a="$open_ms" -v b="$cat_ms" 'BEGIN { printf "%.2f", a / b }')x"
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
