#!/usr/bin/env bash
# Builds the benchmarks (Release) and prints every side-by-side figure as one
# table: what was timed on each side, in milliseconds, and their ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DJQ_BENCH=ON >/dev/null
cmake --build build-rel >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
printf '%-46s %s\n' benchmark 'both sides and their ratio'
for bench in build-rel/bench/*_bench; do
  # Only the benchmarks that report a ratio of two sides.
  grep -q ratio "$bench" 2>/dev/null || continue
  "$bench" --benchmark_format=console 2>/dev/null |
    awk '/ratio=/ {
      line = "";
      for (i = 2; i <= NF; ++i)
        if ($i ~ /=/) line = line " " $i;
      printf "%-46s%s\n", $1, line;
    }'
done
