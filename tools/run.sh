#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DJQ_BENCH=OFF
cmake --build build --target jqwin
exec ./build/shell/jqwin "$@"
