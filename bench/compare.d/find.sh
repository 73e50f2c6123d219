#!/bin/sh
# The search commands of a text window on the 100 MB text of the pattern benchmarks: Count All
# beside grep -c -F, Replace All (with its repaint) beside sed writing the replaced file, one
# Undo of it, and the slowest keystroke of an incremental search with its repaint.
set -e
BIN="$ZANDREL_BENCH_BIN/textview_find"
[ -x "$BIN" ] || { echo "textview_find not built"; exit 0; }
FILE="$ZANDREL_BENCH_DATA/regexp-100mb.txt"
[ -f "$FILE" ] || "$ZANDREL_BENCH_BIN/regexp_count" make "$FILE" 100
OUT="$ZANDREL_BENCH_DATA/find-out.txt"
PEER="$ZANDREL_BENCH_DATA/find-peer.txt"

# Best wall time in ms of three runs of a shell command.
best() {
    b=""
    for i in 1 2 3; do
        s=$(date +%s%N)
        sh -c "$1" | cat >/dev/null # grep stops early when it writes to /dev/null
        e=$(date +%s%N)
        t=$(( (e - s) / 1000000 ))
        if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
    done
    MS=$b
}
# Best of three of our figures (fields 2 and 3 of the tool's line).
ours() {
    O2="" O3=""
    for i in 1 2 3; do
        line=$("$BIN" "$@" 2>/dev/null)
        N=$(echo "$line" | cut -d' ' -f1)
        a=$(echo "$line" | cut -d' ' -f2) c=$(echo "$line" | cut -s -d' ' -f3)
        O2=$(awk -v x="$a" -v y="$O2" 'BEGIN { print (y == "" || x < y) ? x : y }')
        if [ -n "$c" ]; then
            O3=$(awk -v x="$c" -v y="$O3" 'BEGIN { print (y == "" || x < y) ? x : y }')
        fi
    done
}

ours count user_id "$FILE"
best "grep -c -F user_id '$FILE'"
awk -v o="$O2" -v g="$MS" -v n="$N" 'BEGIN { printf "Count All user_id            ours %7.1f ms  grep -c -F %6d ms  ratio %5.2f  (%d matches)\n", o, g, o / (g ? g : 1), n }'

ours replace user_id account_key plain "$FILE" "$OUT"
best "sed 's/user_id/account_key/g' '$FILE' > '$PEER'"
cmp -s "$OUT" "$PEER" && same=same || same=DIFFERENT
awk -v o="$O2" -v u="$O3" -v g="$MS" -v n="$N" -v s="$same" 'BEGIN { printf "Replace All user_id          ours %7.1f ms  sed        %6d ms  ratio %5.2f  (%d matches, text %s)  one Undo %.1f ms\n", o, g, o / (g ? g : 1), n, s, u }'

ours replace '[a-z]+_id' x re "$FILE" "$OUT"
best "sed -E 's/[a-z]+_id/x/g' '$FILE' > '$PEER'"
cmp -s "$OUT" "$PEER" && same=same || same=DIFFERENT
awk -v o="$O2" -v u="$O3" -v g="$MS" -v n="$N" -v s="$same" 'BEGIN { printf "Replace All [a-z]+_id        ours %7.1f ms  sed -E     %6d ms  ratio %5.2f  (%d matches, text %s)  one Undo %.1f ms\n", o, g, o / (g ? g : 1), n, s, u }'

ours inc user_id "$FILE"
awk -v o="$O2" 'BEGIN { printf "Incremental search keystroke ours %7.3f ms at most, with the repaint\n", o }'
rm -f "$OUT" "$PEER"
