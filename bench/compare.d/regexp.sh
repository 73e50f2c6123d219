#!/bin/sh
# Plain and pattern search over a 100 MB text beside grep -c on the same file.
set -e
BIN="$ZANDREL_BENCH_BIN/regexp_count"
FILE="$ZANDREL_BENCH_DATA/regexp-100mb.txt"
[ -f "$FILE" ] || "$BIN" make "$FILE" 100
OUT="$ZANDREL_BENCH_DATA/regexp-out.txt"

. "$(dirname "$0")/timing.inc"

row() { # name, our mode, what, grep options [, file]
    F=${5:-$FILE}
    best "$BIN" "$2" "$3" "$F"
    SEARCH=$(cut -s -d' ' -f2 "$OUT")
    ours=$MS ourcount=$COUNT oursearch=$SEARCH
    best env LC_ALL=C grep $4 -- "$3" "$F"
    awk -v n="$1" -v o="$ours" -v s="$oursearch" -v g="$MS" -v c="$ourcount" -v d="$COUNT" \
        'BEGIN { printf "%-26s ours %6d ms (search alone %6.1f ms, last run)  grep %6d ms  ratio %5.2f (search only %5.2f)  lines %d/%d\n", n, o, s, g, o / (g ? g : 1), s / (g ? g : 1), c, d }'
}

row "FindText exact" find checkpoint "-F -c"
row "FindText ignoring case" findi checkpoint "-F -i -c"
row "Search literal" search checkpoint "-c -E"
row "Search [a-z]+_id" search "[a-z]+_id" "-c -E"
# Shapes that start with a group, an alternative or ^, and a greedy repeat on one long line.
row "Search (user|node)_id" search "(user|node)_id" "-c -E"
row "Search (foo|bar)baz" search "(foo|bar)baz" "-c -E"
row "Search ^ *return" search "^ *return" "-c -E"
LINE="$ZANDREL_BENCH_DATA/regexp-line-100k.txt"
[ -f "$LINE" ] || { yes 'int a = b(c); ' | tr -d '\n' | head -c 100000; echo; } >"$LINE"
row "Search .*\$ (100 KB line)" search '.*$' "-c -E" "$LINE"
