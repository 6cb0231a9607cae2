#!/usr/bin/env bash
# Runs the benchmarks' own ratio measurements (not Google Benchmark's timings) and prints their
# figure lines; the *_x11_bench programs under a private Xvfb. With -n RUNS each program runs
# that many times and a summary follows: every ratio's figures, run by run, and how far the
# farthest lies from their median.
#
#     bench/run.sh [-n RUNS] [BUILD_DIR] [NAME...]     (default: build, every benchmark)
set -u
runs=1
if [ "${1:-}" = -n ]; then
  runs=$2
  shift 2
fi
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build}
[ $# -gt 0 ] && shift
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$src"/bench/*_bench.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
echo "load: $(uptime)"
status=0
for name in "${names[@]}"; do
  program=$build/bench/$name
  if [ ! -x "$program" ]; then
    echo "$name: not built in $build" >&2
    status=1
    continue
  fi
  for run in $(seq 1 "$runs"); do
    if [[ $name == *_x11_bench ]]; then
      lines=$("$src/tests/with_xvfb.sh" "$program" --benchmark_filter='^$' 2>/dev/null)
    else
      lines=$("$program" --benchmark_filter='^$' 2>/dev/null)
    fi
    [ $? -eq 0 ] || { echo "$name: failed" >&2; status=1; }
    lines=$(grep -E '[0-9] ms' <<<"$lines")
    echo "$name #$run:"
    sed 's/^/  /' <<<"$lines"
    # name, line number, then every figure that stands before a spread
    awk -v n="$name" '{
      k = 0; s = $0
      while (match(s, /[0-9.]+\)? \(median of/)) {
        k++; v = substr(s, RSTART, RLENGTH); sub(/\)? .*/, "", v)
        print n ":" NR "." k, v
        s = substr(s, RSTART + RLENGTH)
      }
    }' <<<"$lines" >>"$out"
  done
done
if [ "$runs" -gt 1 ]; then
  echo "summary over $runs runs (ratio: figures; farthest from their median):"
  sort -s -k1,1 "$out" | awk '
    function report() {
      if (key == "") return
      m = split(vals, w, " ")
      for (i = 2; i <= m; i++)
        for (j = i; j > 1 && w[j - 1] + 0 > w[j] + 0; j--) { x = w[j]; w[j] = w[j - 1]; w[j - 1] = x }
      med = w[int((m + 1) / 2)]; far = 0
      for (i = 1; i <= m; i++) { d = (w[i] - med) / med * 100; if (d < 0) d = -d; if (d > far) far = d }
      printf "  %-28s %s  +-%.0f%%\n", key, vals, far
    }
    $1 != key { report(); key = $1; vals = "" }
    { vals = vals (vals == "" ? "" : " ") $2 }
    END { report() }'
fi
exit $status
