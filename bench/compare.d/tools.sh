#!/bin/sh
# Find in files over the 5,000-file tree of the shared benchmark data (subfolders, *.*, every
# hit kept) beside grep -rn and rg -j1 -n on the same tree, and the window side of the tools:
# a screen of a million hits painted, the directory list filled with 10,000 files, and the
# window thread's longest wait while a search runs.
set -e
BIN="$ZANDREL_BENCH_BIN/fif_count"
TREE="$ZANDREL_BENCH_DATA/tree"
MAKE_DATA="${ZANDREL_MAKE_DATA:-/work/shared/bench-data/make_data.py}"
if [ ! -d "$TREE" ]; then
    [ -f "$MAKE_DATA" ] || { echo "no tree and no $MAKE_DATA"; exit 0; }
    python3 -c "import sys, random; sys.path.insert(0, '$(dirname "$MAKE_DATA")'); import make_data
make_data.write_tree('$ZANDREL_BENCH_DATA', random.Random(make_data.SEED + 2))"
fi
OUT="$ZANDREL_BENCH_DATA/tools-out.txt"

. "$(dirname "$0")/timing.inc"
lines() { "$@" | wc -l; }

row() { # name, our mode, what, grep options, rg options
    best "$BIN" "$2" "$3" "$TREE"
    ours=$MS ourcount=$COUNT
    best lines env LC_ALL=C grep $4 -- "$3" "$TREE"
    grep_ms=$MS grep_count=$COUNT
    if command -v rg >/dev/null 2>&1; then
        best lines rg -j1 $5 -- "$3" "$TREE"
        rg_ms=$MS rg_count=$COUNT
    else
        rg_ms=0 rg_count="(rg not installed)"
    fi
    awk -v n="$1" -v o="$ours" -v g="$grep_ms" -v r="$rg_ms" -v c="$ourcount" -v d="$grep_count" -v e="$rg_count" \
        'BEGIN { printf "%-30s ours %5d ms  grep %5d ms  ratio %5.2f   rg -j1 %5d ms  ratio %5.2f   hits %d/%d/%s\n", n, o, g, o / (g ? g : 1), r, o / (r ? r : 1), c, d, e }'
}

row "literal, exact" exact quokka_marker "-rn" "-n"
row "literal, ignoring case" nocase quokka_marker "-rni" "-n -i"
row "pattern 0x[0-9a-f]+; // todo" pattern "0x[0-9a-f]+; // todo" "-rniE" "-n -i"

GUI="$ZANDREL_BENCH_BIN/tools_bench"
[ -x "$GUI" ] || { echo "tools_bench not built"; exit 0; }
# Five runs of each; the best stands for the machine without the load of other work.
csv=$("$GUI" --benchmark_format=csv --benchmark_repetitions=5 2>/dev/null)
ms() { echo "$csv" | awk -F, -v n="\"$1\"" '$1 == n {
    t = $3; u = $5; gsub(/"/, "", u)
    if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
    if (b == "" || t < b) b = t } END { printf "%.3f", b }'; }
label() { echo "$csv" | awk -F, -v n="\"$1\"" '$1 == n { print $8 }' | tr -d '"' | sort -t' ' -k5 -n | tail -n1; }
echo "paint a screen (40 rows) of a list of 1000000 hits: $(ms BM_PaintMillionHits) ms (goal under 2 ms)"
echo "fill the directory list with 10000 files: $(ms BM_FillDirList10000) ms (goal under 100 ms)"
echo "window thread during a search of the tree, worst of 5 runs: $(label BM_WindowThreadDuringSearch/iterations:3) (goal: no wait over 100 ms)"
echo "the same with a hit on one line in ten: $(label BM_WindowThreadDuringManyHits/iterations:2)"
