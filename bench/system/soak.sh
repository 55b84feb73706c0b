#!/usr/bin/env bash
# The system over a long run: vqxRender sending the moving test picture unattended to two vqxPlayer
# stations, every process's memory and handles and what the players show sampled every 10 s.
#   bash bench/system/soak.sh [MINUTES] [SIZE...]     (10 minutes; sizes 1920x1080 at 10 frames/s, then
#                                                      1280x720 at 24 frames/s)
# Each size runs in a wine-tests.sh run of its own; the samples are kept in build/soak/SIZE/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-10}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1920x1080 1280x720)
cd "$root"
if [ -z "${VQX_SOAK_NO_BUILD:-}" ]; then
    bash scripts/build-win.sh >&2
fi
for size in "${sizes[@]}"; do
    export VQX_SOAK_OUT="$root/build/soak/$size"
    bash scripts/wine-tests.sh build/win --run bash "$root/bench/system/soak-stations.sh" "$root/build/win" \
        "$minutes" "$size"
done
