#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test:
# first the whole program with GCC, then the whole program again with clang
# under AddressSanitizer and UBSan, together with short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja
cmake --build build -j "$jobs"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DJQ_GUI=ON -DJQ_SANITIZE=ON -DJQ_FUZZ=ON -DJQ_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
# Qt itself is not instrumented; the leak checker is told about the caches
# the system libraries below it keep for the life of the process.
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"
