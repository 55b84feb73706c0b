#!/usr/bin/env bash
# Runs a test program on station A of the current wine-tests.sh run and tells it the station's address.
#   on_station_a.sh PROGRAM [ARGS...]
set -uo pipefail
. "$(dirname "$0")/../../../scripts/station-programs.sh"
need_stations on_station_a
VQX_EXPECTED_LOCAL_ADDRESS="$VQX_ADDR_A" exec "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$@"
