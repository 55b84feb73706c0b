#!/usr/bin/env bash
# The whole test run: installs what is missing, builds both trees, runs the native tests and then the Windows
# tests under Wine in private network namespaces.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/build-all.sh
# The deliverables build without the tests too (a packager's build).
bash scripts/build-deliverables.sh
jobs=$(nproc)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
ctest --test-dir build/native --output-on-failure -j "$jobs" 2>&1 | tee -a "$log" || status=1
bash scripts/wine-tests.sh build/win 2>&1 | tee -a "$log" || status=1

# The end-to-end figures (picture quality and frame rates per case), from the Windows tests' log.
e2e_log=build/win/Testing/Temporary/LastTest.log
if [ -f "$e2e_log" ]; then
    echo "End-to-end figures:"
    grep -E '^[0-9a-z-]+: (show: .*(PSNR|pictures/s|new stream shown)|send: the send filter)' "$e2e_log" || true
fi

# One closing line over both tiers.
read -r passed failed < <(sed -n 's/.*tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\).*/\1 \2/p' "$log" |
    awk '{f += $1; t += $2} END {print t - f, f}')
echo "vqx: ${passed:-0} passed, ${failed:-0} failed"
[ "${failed:-0}" -eq 0 ] && [ "${passed:-0}" -gt 0 ] || status=1
exit "$status"
