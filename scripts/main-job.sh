#!/usr/bin/env bash
# The system's main job: on station A the sender utility, started unattended from its configuration file,
# streams a moving test picture to group 0; on stations B and C the player shows it. Prints the paths of
# pictures of the two players' windows and of the sender's dialog.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build-all.sh" >&2
out=${VQX_MAIN_JOB_OUT:-$root/build/main-job}
mkdir -p "$out"
export VQX_MAIN_JOB_OUT="$out"
bash "$root/scripts/wine-tests.sh" "$root/build/win" --run bash "$root/scripts/main-job-stations.sh" "$root/build/win"
