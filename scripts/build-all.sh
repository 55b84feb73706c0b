#!/usr/bin/env bash
# Installs what is missing and builds both trees: build/native (clang, ASan + UBSan, fuzzers) and
# build/win (mingw-w64, the Windows deliverables and their tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# shellcheck source=compiler-cache.sh
. scripts/compiler-cache.sh

bash scripts/setup-deps.sh

cmake --preset native
cmake --build build/native -j "$(nproc)"

bash scripts/build-win.sh
