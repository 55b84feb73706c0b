#!/usr/bin/env bash
# Builds build/win (mingw-w64): the Windows deliverables, their tests and the capture benchmark.
# Expects the packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

ffmpeg_prefix=$(bash scripts/build-ffmpeg.sh)
gtest_prefix=$(bash scripts/build-gtest-mingw.sh)
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" -DVQX_FFMPEG_PREFIX="$ffmpeg_prefix" -DVQX_BENCH=ON
cmake --build build/win -j "$(nproc)"
