#!/usr/bin/env bash
# Where the shown pictures go: for each picture size and frame rate, and a video area at the picture's own
# size, enlarged and shrunk, what the receiving station received, decoded, handed to the renderer and
# drew (counted inside the process), beside the new pictures seen on the screen, for vqxPlayer and for the
# show station (vqxRecvStream with the show station's loop, and with the player's loop) at the same size.
#   bash bench/system/frames.sh [SECONDS] [SIZE@RATE...]   (10 s a case; 640x480, 1280x720 and 1920x1080
#                                                           at 15 and 24 frames/s)
#   VQX_FRAMES_SCALES="1 1.25 0.75" chooses the video areas.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-10}
shift || true
cases="$*"
[ -n "$cases" ] || cases="640x480@15 640x480@24 1280x720@15 1280x720@24 1920x1080@15 1920x1080@24"
cd "$root"
cmake --build build/win -j3 --target vqxPlayer vqx_e2e_station vqx_frame_steps vqx_frame_count >/dev/null
bash scripts/wine-tests.sh build/win --run bash "$root/bench/system/frame-stations.sh" "$root/build/win" "$seconds" \
    "$cases" "${VQX_FRAMES_SCALES:-1 1.25 0.75}"
