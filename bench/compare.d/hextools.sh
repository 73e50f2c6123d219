#!/bin/sh
# The hex window's tools on the 200 MB input of hex_bench: Count All of a 4-byte pattern beside
# `grep -c -a -F` (its count checked against Python's), Compare Next over two files that first
# differ near their ends beside `cmp`, the four checksums, and Insert of 10,000,000 uint4 values
# with one Undo of it. Min and median of several rounds.
set -e
. "$(dirname "$0")/../compare-lib.sh"
BIN="$ZANDREL_BENCH_BIN/hex_tools_bench"
[ -x "$BIN" ] || { echo "hex_tools_bench not built"; exit 0; }
A="$ZANDREL_BENCH_DATA/hex-200mb.bin"
B="$ZANDREL_BENCH_DATA/hex-200mb-b.bin"
[ -f "$A" ] || "$ZANDREL_BENCH_BIN/hex_bench" --benchmark_filter=BM_OpenFirstScreen --benchmark_min_time=0.01 >/dev/null 2>&1
[ -f "$A" ] || { echo "hex-200mb.bin missing"; exit 0; }
ROUNDS="${ZANDREL_BENCH_ROUNDS:-5}"
echo "load average: $(load); $ROUNDS rounds each"
# A pattern that occurs: 4 distinct bytes of the file, none a line feed or zero, so that
# overlapping and line counts agree with plain counts.
eval "$(python3 - "$A" "$B" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
i = 1000000
while True:
    p = data[i:i + 4]
    if len(set(p)) == 4 and 0 not in p and 10 not in p:
        break
    i += 1
import os
if not os.path.exists(sys.argv[2]) or os.path.getsize(sys.argv[2]) != len(data):
    b = bytearray(data)
    b[len(b) - 100] ^= 0xFF
    open(sys.argv[2], 'wb').write(b)
print("PAT=%s COUNT=%d" % (p.hex(), data.count(p)))
PY
)"
export ZANDREL_FIND_PATTERN="$PAT"
csv=$("$BIN" --benchmark_repetitions="$ROUNDS" --benchmark_format=csv 2>/dev/null)
# The label "NAME=VALUE" of benchmark $1's first run.
counter() { echo "$csv" | awk -F, -v n="$1" -v c="$2" 'index($1, n) { l = $8; gsub(/"/, "", l)
    if (index(l, c "=") == 1) { print substr(l, length(c) + 2); exit } }'; }
gbench_stats "$csv" BM_CountAll4; count_min=$MIN count_med=$MED
ours=$(counter BM_CountAll4 count)
python3 -c "import sys; sys.stdout.buffer.write(bytes.fromhex('$PAT'))" > /tmp/zandrel-pat.$$
# grep stops at the first match when its output is /dev/null: it writes to a file here.
rounds "$ROUNDS" sh -c "grep -c -a -F -f /tmp/zandrel-pat.$$ '$A' > /tmp/zandrel-pat.$$.out || true"
rm -f /tmp/zandrel-pat.$$.out
g_min=$(awk -v s="$MIN" 'BEGIN { printf "%.3f", s * 1000 }') g_med=$(awk -v s="$MED" 'BEGIN { printf "%.3f", s * 1000 }')
grep_count=$(grep -c -a -F -f /tmp/zandrel-pat.$$ "$A" || true)
rm -f /tmp/zandrel-pat.$$
echo "count all of $PAT in 200 MB: min ${count_min} ms median ${count_med} ms   grep -c -a -F: min ${g_min} ms median ${g_med} ms   ratio: $(ratio "$count_min" "$g_min")x / $(ratio "$count_med" "$g_med")x (goal within 1.5x)"
echo "  occurrences: ours ${ours}, python ${COUNT}, grep lines ${grep_count}"
gbench_stats "$csv" BM_CompareNextNearEnd; cmp_min=$MIN cmp_med=$MED
rounds "$ROUNDS" sh -c "cmp '$A' '$B' || true"
c_min=$(awk -v s="$MIN" 'BEGIN { printf "%.3f", s * 1000 }') c_med=$(awk -v s="$MED" 'BEGIN { printf "%.3f", s * 1000 }')
echo "compare next, first difference $(counter BM_CompareNextNearEnd offset) of 200 MB: min ${cmp_min} ms median ${cmp_med} ms   cmp: min ${c_min} ms median ${c_med} ms   ratio: $(ratio "$cmp_min" "$c_min")x / $(ratio "$cmp_med" "$c_med")x (goal within 1.5x)"
gbench_stats "$csv" BM_FourSums
echo "four checksums of 200 MB: min ${MIN} ms median ${MED} ms (goal under 300 ms)"
gbench_stats "$csv" BM_InsertRun10M
echo "insert 10,000,000 uint4: min ${MIN} ms median ${MED} ms (goal under 500 ms)"
gbench_stats "$csv" BM_UndoInsertRun10M
echo "one undo of it: min ${MIN} ms median ${MED} ms (goal under 100 ms)"
