#!/usr/bin/env bash
# Builds a Windows tree (mingw-w64) of a preset: build/win (the default, "win": the deliverables, their tests and
# the benchmarks) or build/win-deliverables ("win-deliverables": without the tests, as a packager builds them).
#   scripts/build-win.sh [PRESET]
# Expects the packages of scripts/setup-deps.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
preset=${1:-win}
# shellcheck source=compiler-cache.sh
. scripts/compiler-cache.sh

# The Windows presets read the two cached prefixes from the environment.
VQX_FFMPEG_PREFIX=$(bash scripts/build-ffmpeg.sh)
VQX_GTEST_PREFIX=$(bash scripts/build-gtest-mingw.sh)
export VQX_FFMPEG_PREFIX VQX_GTEST_PREFIX
cmake --preset "$preset"
cmake --build "build/$preset" -j "${VQX_JOBS:-$(nproc)}"
