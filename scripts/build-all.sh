#!/usr/bin/env bash
# Installs what is missing and builds both trees: build/native (clang, ASan + UBSan, fuzzers) and
# build/win (mingw-w64, the Windows deliverables and their tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/setup-deps.sh
ffmpeg_prefix=$(bash scripts/build-ffmpeg.sh)
gtest_prefix=$(bash scripts/build-gtest-mingw.sh)

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVQX_SANITIZE=ON -DVQX_FUZZ=ON
cmake --build build/native -j "$jobs"

cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DGTest_DIR="$gtest_prefix/lib/cmake/GTest" -DVQX_FFMPEG_PREFIX="$ffmpeg_prefix"
cmake --build build/win -j "$jobs"

