#!/usr/bin/env bash
# Builds the benchmarks (native, optimised, no sanitizers) and runs each, printing its figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVQX_BENCH=ON -DVQX_TESTS=OFF
cmake --build build/bench -j "$(nproc)"
found=0
for bench in build/bench/bench/vqx_bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== $(basename "$bench")"
    "$bench"
done
[ "$found" -eq 1 ] || echo "no benchmarks built yet"
