#!/usr/bin/env bash
# The system's main job: station A streams a moving picture to group 0; station B receives and shows it.
# Prints the path of a screenshot of station B's video window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-all.sh" >&2
out=${VQX_MAIN_JOB_OUT:-$root/build/main-job}
mkdir -p "$out"
export VQX_MAIN_JOB_OUT="$out"
bash "$root/scripts/wine-tests.sh" "$root/build/win" --run bash "$root/scripts/main-job-stations.sh" "$root/build/win"
