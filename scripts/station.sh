#!/usr/bin/env bash
# Runs a command as station A, B or S of the current wine-tests.sh run: inside that station's network
# namespace, with its Wine prefix.   scripts/station.sh A|B|S command...
set -euo pipefail
station=$1
shift
ns_var="VQX_NETNS_$station"
[ -n "${!ns_var:-}" ] || { echo "station.sh: not inside a wine-tests.sh run" >&2; exit 2; }
exec ip netns exec "${!ns_var}" env WINEPREFIX="$VQX_RUN_DIR/prefix-$station" "$@"
