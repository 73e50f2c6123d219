#!/bin/sh
# Difference files: zvd's generation and rebuild beside xdelta3 on a 50 MB binary-like OLD and
# a NEW with a few hundred scattered edits; then CRC-32 throughput.
set -e
TOOL="$ZANDREL_BENCH_BIN/zvd_bench_tool"
DATA="$ZANDREL_BENCH_DATA/difftool"
mkdir -p "$DATA"

if ! command -v xdelta3 >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get install -y xdelta3 >/dev/null 2>&1 ||
    { $SUDO apt-get update >/dev/null 2>&1 && $SUDO apt-get install -y xdelta3 >/dev/null 2>&1; } ||
    echo "xdelta3 could not be installed; peer figures are left out"
fi

[ -f "$DATA/old" ] && [ -f "$DATA/new" ] || "$TOOL" make-data "$DATA/old" "$DATA/new" 50

now() { date +%s.%N; }
# Best of three wall-clock runs, in seconds.
best() {
  b=""
  for i in 1 2 3; do
    t0=$(now); "$@" >/dev/null; t1=$(now)
    t=$(echo "$t1 - $t0" | bc -l)
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc -l)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}
size() { stat -c %s "$1"; }

gen=$(best "$TOOL" generate "$DATA/old" "$DATA/new" "$DATA/d.zvd")
app=$(best "$TOOL" apply "$DATA/d.zvd" "$DATA/old" "$DATA/rebuilt")
cmp -s "$DATA/rebuilt" "$DATA/new" || { echo "zvd rebuild differs from NEW"; exit 1; }
printf "inputs: OLD %s bytes, NEW %s bytes\n" "$(size "$DATA/old")" "$(size "$DATA/new")"
printf "zvd     generate %.3f s  apply %.3f s  file %s bytes\n" "$gen" "$app" "$(size "$DATA/d.zvd")"

if command -v xdelta3 >/dev/null 2>&1; then
  xgen=$(best xdelta3 -e -f -s "$DATA/old" "$DATA/new" "$DATA/d.xd3")
  xapp=$(best xdelta3 -d -f -s "$DATA/old" "$DATA/d.xd3" "$DATA/xrebuilt")
  printf "xdelta3 generate %.3f s  apply %.3f s  file %s bytes\n" "$xgen" "$xapp" "$(size "$DATA/d.xd3")"
  printf "ratio zvd/xdelta3: generate %.2f (goal <= 2)  apply %.2f (goal <= 1)  size %.2f\n" \
    "$(echo "$gen / $xgen" | bc -l)" "$(echo "$app / $xapp" | bc -l)" \
    "$(echo "$(size "$DATA/d.zvd") / $(size "$DATA/d.xd3")" | bc -l)"
fi

"$ZANDREL_BENCH_BIN/common_bench" --benchmark_filter='BM_Crc32/67108864' 2>/dev/null | grep BM_ || true
