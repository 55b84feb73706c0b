#!/usr/bin/env bash
# Runs a command as a station of the current wine-tests.sh run (S, A, B, C, or one that a test added with
# lan-stations.sh): inside that station's network namespace, with its Wine prefix.
#   scripts/station.sh NAME command...
set -euo pipefail
[ -n "${VQX_RUN:-}" ] || { echo "station.sh: not inside a wine-tests.sh run" >&2; exit 2; }
. "$(dirname "$0")/stations-lib.sh"
station=$1
shift
[ -d "$VQX_RUN_DIR/prefix-$station" ] || { echo "station.sh: no station $station in this run" >&2; exit 2; }
# Exec'd, so that the caller's process id is the command's own.
station_line "$station"
exec "${station_line[@]}" "$@"
