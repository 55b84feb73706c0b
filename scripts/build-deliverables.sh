#!/usr/bin/env bash
# Builds build/win-deliverables: the Windows deliverables and benchmarks without the tests (VQX_TESTS=OFF),
# as a packager builds them. After build/win the compiler cache answers nearly every compile.
# Expects the packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=compiler-cache.sh
. scripts/compiler-cache.sh

VQX_FFMPEG_PREFIX=$(bash scripts/build-ffmpeg.sh)
VQX_GTEST_PREFIX=$(bash scripts/build-gtest-mingw.sh)
export VQX_FFMPEG_PREFIX VQX_GTEST_PREFIX
cmake --preset win-deliverables
cmake --build build/win-deliverables -j "${VQX_JOBS:-$(nproc)}"
