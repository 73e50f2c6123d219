# Helpers sourced by the scripts of bench/compare.d: several timed rounds of one command, and
# their minimum and median, so that figures taken on a loaded machine say how spread they are.

# rounds N CMD...: runs CMD N times (output discarded); sets MIN and MED in seconds and, when
# GNU time is there, PEAK_MB to the largest resident size seen. Fails when CMD fails.
rounds() {
  _n=$1; shift
  _times=""; PEAK_MB=""
  _tf=$(mktemp)
  for _i in $(seq "$_n"); do
    if [ -x /usr/bin/time ]; then
      _t0=$(date +%s%N)
      /usr/bin/time -f "%M" -o "$_tf" "$@" >/dev/null 2>&1 || { rm -f "$_tf"; return 1; }
      _t1=$(date +%s%N)
      _kb=$(tail -1 "$_tf")
      PEAK_MB=$(awk -v a="${PEAK_MB:-0}" -v b="$_kb" 'BEGIN { b /= 1024; printf "%.0f", (a > b ? a : b) }')
    else
      _t0=$(date +%s%N)
      "$@" >/dev/null 2>&1 || { rm -f "$_tf"; return 1; }
      _t1=$(date +%s%N)
    fi
    _times="$_times $(( (_t1 - _t0) / 1000 ))"
  done
  rm -f "$_tf"
  MIN=$(echo $_times | tr ' ' '\n' | sort -n | head -1 | awk '{ printf "%.6f", $1 / 1e6 }')
  MED=$(echo $_times | tr ' ' '\n' | sort -n | awk '{ a[NR] = $1 } END {
    m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.6f", m / 1e6 }')
}

# ratio A B: A / B to two places, "-" when B is zero.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

# load: the machine's load average, to read the figures by.
load() { cut -d' ' -f1-3 /proc/loadavg; }

# gbench_stats CSV NAME: MIN and MED in ms over the repetitions of benchmark NAME in the csv
# output of a Google Benchmark run (--benchmark_repetitions=N --benchmark_format=csv).
gbench_stats() {
  _s=$(echo "$1" | awk -F, -v n="$2" '{ name = $1; gsub(/"/, "", name) }
    (name == n || index(name, n "/") == 1) && name !~ /_(mean|median|stddev|cv)$/ {
      t = $3; u = $5; gsub(/"/, "", u)
      if (u == "us") t /= 1000; if (u == "ns") t /= 1e6; if (u == "s") t *= 1000
      print t }' | sort -n | awk '{ a[NR] = $1 } END {
      if (!NR) { print "- -"; exit }
      m = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f %.3f", a[1], m }')
  MIN=${_s% *}; MED=${_s#* }
}
