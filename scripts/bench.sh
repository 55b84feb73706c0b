#!/usr/bin/env bash
# Builds the benchmarks and runs each, printing its figures: the native ones (optimised, no sanitizers),
# then the Windows ones of build/win under Wine, in the harness's station S and on its display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup-deps.sh
cmake --preset bench
cmake --build build/bench -j "$(nproc)"
found=0
for bench in build/bench/bench/vqx_bench_*; do
    [ -x "$bench" ] || continue
    found=1
    echo "== $(basename "$bench")"
    "$bench"
done

bash scripts/build-win.sh
for bench in "$root"/build/win/bench/vqx_bench_*.exe; do
    [ -f "$bench" ] || continue
    found=1
    echo "== $(basename "$bench") (Wine)"
    bash scripts/wine-tests.sh build/win --run bash -c '"$VQX_WINE" "$1"' run-bench "$bench"
done
[ "$found" -eq 1 ] || echo "no benchmarks built yet"
