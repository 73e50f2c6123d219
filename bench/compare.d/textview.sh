#!/bin/sh
# Text view: a full 60 x 120 window of coloured C painted offscreen, in Windows-1252 and in UTF-8,
# and one character typed at the start of 100 MB through the view with its repaint, beside a
# memmove of the same 100 MB
# (the least any insert into one array can cost); Complete Word at the end of 100 MB with a
# common prefix and with one found nowhere, beside a memrchr of 100 MB.
set -e
BIN="$ZANDREL_BENCH_BIN/textview_bench"
[ -x "$BIN" ] || { echo "textview_bench not built"; exit 0; }
csv=$("$BIN" --benchmark_format=csv 2>/dev/null)
# A name matches itself whole, or its runs with arguments (name/...), never a longer name.
ms() { echo "$csv" | awk -F, -v n="$1" '{ f = $1; gsub(/"/, "", f) } f == n || index(f, n "/") == 1 {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
    printf "%.3f", t }'; }
paint=$(ms BM_PaintFullWindow)
type=$(ms BM_TypeAtStartOf100MB)
move=$(ms BM_Memmove100MB)
echo "paint 60 rows x 120 columns of coloured C: ${paint} ms"
utf8=$(ms BM_PaintFullWindowUtf8)
dense=$(ms BM_PaintFullWindowUtf8Dense/1)
dense1252=$(ms BM_PaintFullWindowUtf8Dense/0)
echo "the same page in UTF-8 with accents and CJK: ${utf8} ms (goal under 2 ms)   twice the characters a row, UTF-8: ${dense} ms, the same bytes as Windows-1252: ${dense1252} ms"
echo "type one character at the start of 100 MB, with its repaint: ${type} ms   memmove 100 MB: ${move} ms   ratio: $(awk -v a="$type" -v b="$move" 'BEGIN { printf "%.2f", a / b }')x"
common=$(ms BM_CompleteWordIn100MB/1)
rare=$(ms BM_CompleteWordIn100MB/0)
scan=$(ms BM_Memrchr100MB)
echo "Complete Word at the end of 100 MB, common prefix, to the popup: ${common} ms"
echo "Complete Word at the end of 100 MB, prefix found nowhere (whole backward scan): ${rare} ms   memrchr 100 MB: ${scan} ms   ratio: $(awk -v a="$rare" -v b="$scan" 'BEGIN { printf "%.2f", a / b }')x"
