#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# first the whole program with GCC, then the whole program again with clang
# under AddressSanitizer and UBSan, together with short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

# Every test program of a build once more as one whole process, side by
# side and in a shuffled order: a test that passes on its own but not after
# the others in the same process fails here. One line per program with the
# seed of its order, the failing one's log after it; JQ_TEST_SEED=N runs
# every program in the order of seed N again.
whole_runs() {
  find "$1/tests" -maxdepth 2 -type f -name '*_tests' -perm -u+x | sort |
    xargs -r -P "$jobs" -I{} bash -c '
      seed=${JQ_TEST_SEED:-$((RANDOM % 99999 + 1))}
      name="${1##*/} (seed $seed)"
      log=$(mktemp)
      if "$1" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
        echo "whole $name: passed"
      else
        echo "whole $name: FAILED; again with: $1 --gtest_shuffle --gtest_random_seed=$seed"
        grep -E "^\[  FAILED  \]|: Failure$|ERROR: .*Sanitizer" "$log" | head -n 40
        rm -f "$log"
        exit 1
      fi
      rm -f "$log"' _ {}
}

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --test-dir build --output-on-failure -j "$jobs"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} whole_runs build

cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DJQ_GUI=ON -DJQ_SANITIZE=ON -DJQ_FUZZ=ON -DJQ_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
# Qt itself is not instrumented; the leak checker is told about the caches
# the system libraries below it keep for the life of the process.
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  whole_runs build-asan
