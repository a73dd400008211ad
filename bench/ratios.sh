#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints every side-by-side figure as one
# table: what was timed on each side, in milliseconds, and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DJQ_BENCH=ON >/dev/null
cmake --build build-rel >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
printf '%-42s %12s %12s %8s\n' benchmark a b ratio
for bench in build-rel/bench/*_bench; do
  # Only the benchmarks that report a ratio of two sides.
  grep -q ratio "$bench" 2>/dev/null || continue
  "$bench" --benchmark_format=console --benchmark_counters_tabular=false 2>/dev/null |
    awk '/ratio=/ {
      name = $1; a = b = r = "";
      for (i = 2; i <= NF; ++i) {
        split($i, kv, "=");
        if (kv[1] ~ /^a_/) a = kv[2] " " substr(kv[1], 3);
        else if (kv[1] ~ /^b_/) b = kv[2] " " substr(kv[1], 3);
        else if (kv[1] == "ratio") r = kv[2];
      }
      printf "%-42s %12s %12s %8s\n", name, a, b, r;
    }'
done
