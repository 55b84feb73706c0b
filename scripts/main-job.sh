#!/usr/bin/env bash
# The system's main job: a sender station streams its desktop to a player on a second station.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-all.sh"
echo "main-job: the stream path (sender station to player) is not built yet; nothing to run." >&2
exit 1
