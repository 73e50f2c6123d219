#!/bin/sh
# Difference files: zvd's generation beside xdelta3 -e on binary-like OLD data of 10, 50 and
# 200 MiB with a NEW of a few hundred scattered edits, and on 20 MiB of a repeating pattern
# with 60 overwrites; then rebuild and CRC-32 throughput. Min and median of several rounds.
set -e
. "$(dirname "$0")/../compare-lib.sh"
TOOL="$ZANDREL_BENCH_BIN/zvd_bench_tool"
DATA="$ZANDREL_BENCH_DATA/difftool"
ROUNDS="${ZANDREL_BENCH_ROUNDS:-5}"
mkdir -p "$DATA"

if ! command -v xdelta3 >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO="sudo"
  $SUDO apt-get install -y xdelta3 >/dev/null 2>&1 ||
    { $SUDO apt-get update >/dev/null 2>&1 && $SUDO apt-get install -y xdelta3 >/dev/null 2>&1; } ||
    echo "xdelta3 could not be installed; peer figures are left out"
fi
echo "load average: $(load); $ROUNDS rounds each (3 at 200 MiB)"
size() { stat -c %s "$1"; }

# row NAME OLD NEW ROUNDS: one line of zvd beside xdelta3 on the same pair.
row() {
  rounds "$4" "$TOOL" generate "$2" "$3" "$DATA/d.zvd"
  zmin=$MIN zmed=$MED zmb=$PEAK_MB
  zsize=$(size "$DATA/d.zvd")
  oldmb=$(awk -v b="$(size "$2")" 'BEGIN { printf "%.0f", b / 1048576 }')
  printf "%-10s zvd     min %7.3f s  median %7.3f s  peak %5s MB (%.2fx OLD)  file %9s bytes\n" \
    "$1" "$zmin" "$zmed" "${zmb:--}" "$(ratio "${zmb:-0}" "$oldmb")" "$zsize"
  if command -v xdelta3 >/dev/null 2>&1; then
    rounds "$4" xdelta3 -e -f -s "$2" "$3" "$DATA/d.xd3"
    printf "%-10s xdelta3 min %7.3f s  median %7.3f s  peak %5s MB                file %9s bytes\n" \
      "$1" "$MIN" "$MED" "${PEAK_MB:--}" "$(size "$DATA/d.xd3")"
    printf "%-10s ratio zvd/xdelta3: min %.2f  median %.2f (goal <= 2)\n" "$1" \
      "$(ratio "$zmin" "$MIN")" "$(ratio "$zmed" "$MED")"
  fi
}

for mb in 10 50 200; do
  [ -f "$DATA/old$mb" ] && [ -f "$DATA/new$mb" ] || "$TOOL" make-data "$DATA/old$mb" "$DATA/new$mb" "$mb"
  n=$ROUNDS; [ "$mb" = 200 ] && n=$(( ROUNDS < 3 ? ROUNDS : 3 ))
  row "${mb} MiB" "$DATA/old$mb" "$DATA/new$mb" "$n"
done
[ -f "$DATA/pold" ] && [ -f "$DATA/pnew" ] || "$TOOL" make-periodic "$DATA/pold" "$DATA/pnew" 20
row "periodic" "$DATA/pold" "$DATA/pnew" "$ROUNDS"
echo "periodic: goal under 2 s"

"$TOOL" generate "$DATA/old50" "$DATA/new50" "$DATA/d.zvd"
rounds "$ROUNDS" "$TOOL" apply "$DATA/d.zvd" "$DATA/old50" "$DATA/rebuilt"
cmp -s "$DATA/rebuilt" "$DATA/new50" || { echo "zvd rebuild differs from NEW"; exit 1; }
amin=$MIN amed=$MED
if command -v xdelta3 >/dev/null 2>&1; then
  xdelta3 -e -f -s "$DATA/old50" "$DATA/new50" "$DATA/d.xd3"
  rounds "$ROUNDS" xdelta3 -d -f -s "$DATA/old50" "$DATA/d.xd3" "$DATA/xrebuilt"
  printf "50 MiB     apply zvd min %.3f s median %.3f s  xdelta3 -d min %.3f s median %.3f s  ratio %.2f / %.2f (goal <= 1)\n" \
    "$amin" "$amed" "$MIN" "$MED" "$(ratio "$amin" "$MIN")" "$(ratio "$amed" "$MED")"
else
  printf "50 MiB     apply zvd min %.3f s median %.3f s\n" "$amin" "$amed"
fi

"$ZANDREL_BENCH_BIN/common_bench" --benchmark_filter='BM_Crc32/67108864' 2>/dev/null | grep BM_ || true
