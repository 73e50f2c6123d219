#!/bin/sh
# Edit commands: Tabify and Untabify of 100 MB with one Undo each; Sort of a million short
# lines beside `LC_ALL=C sort` of the same file; Compare of two 100,000-line documents beside
# `diff` of the same files (the benchmark writes both inputs first). Peers best of five.
set -e
BIN="$ZANDREL_BENCH_BIN/textview_edit_bench"
[ -x "$BIN" ] || { echo "textview_edit_bench not built"; exit 0; }
csv=$("$BIN" --benchmark_format=csv 2>/dev/null)
ms() { echo "$csv" | awk -F, -v n="$1" 'index($1, n) == 1 || index($1, "\"" n) == 1 {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
    printf "%.3f", t; exit }'; }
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
D="$ZANDREL_BENCH_DATA"
echo "Tabify 100 MB: $(ms BM_Tabify100MB) ms, one Undo: $(ms BM_UndoTabify100MB) ms (goals under 1000 and 100 ms)"
echo "Untabify 100 MB: $(ms BM_Untabify100MB) ms, one Undo: $(ms BM_UndoUntabify100MB) ms (goals under 1000 and 100 ms)"
sort_ms=$(ms BM_Sort1MLines)
peer=$(best_ms env LC_ALL=C sort "$D/sort-1m-lines.txt")
echo "Sort 1,000,000 lines: ${sort_ms} ms   LC_ALL=C sort: ${peer} ms   ratio: $(ratio "$sort_ms" "$peer")x (goal within 2x)"
cmp_ms=$(ms BM_Compare100kLines)
peer=$(best_ms diff "$D/compare-a.txt" "$D/compare-b.txt")
echo "Compare 100,000 lines, 1,000 differences: ${cmp_ms} ms   diff: ${peer} ms   ratio: $(ratio "$cmp_ms" "$peer")x (goal within 5x)"
