#!/usr/bin/env bash
# Runs a test program on station A of the current wine-tests.sh run and tells it the station's address.
#   on_station_a.sh PROGRAM [ARGS...]
set -uo pipefail
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "on_station_a: not inside a wine-tests.sh run" >&2
    exit 77
fi
VQX_EXPECTED_LOCAL_ADDRESS="$VQX_ADDR_A" exec "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$@"
