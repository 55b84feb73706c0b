#!/usr/bin/env bash
# Builds build/win (mingw-w64): the Windows deliverables, their tests and the capture benchmark.
# Expects the packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=compiler-cache.sh
. scripts/compiler-cache.sh

# The preset "win" reads the two cached prefixes from the environment.
VQX_FFMPEG_PREFIX=$(bash scripts/build-ffmpeg.sh)
VQX_GTEST_PREFIX=$(bash scripts/build-gtest-mingw.sh)
export VQX_FFMPEG_PREFIX VQX_GTEST_PREFIX
cmake --preset win
cmake --build build/win -j "$(nproc)"
