#!/usr/bin/env bash
# Station A sends test frames through vqxDataSend; station B receives them with vqxDataRecv; first to a
# multicast group, then unicast to B's address. Each station program checks what it saw.
#   two_stations.sh STATION_EXE
set -uo pipefail
exe=$1
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "two_stations: not inside a wine-tests.sh run" >&2
    exit 77
fi
work=$(mktemp -d /tmp/vqx-two-stations.XXXXXX)
trap 'rm -rf "$work"' EXIT
winpath() { printf 'Z:%s' "${1//\//\\}"; }

run_case() {  # run_case NAME DEST GROUP MULTICAST PORT
    local name=$1 dest=$2 group=$3 multicast=$4 port=$5
    local ready="$work/$name.ready" stop="$work/$name.stop"
    "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$exe" --role=recv --group="$group" --multicast="$multicast" \
        --port="$port" --fps=25 --frames=50 --ready="$(winpath "$ready")" --stop="$(winpath "$stop")" &
    local receiver=$!
    for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.1; done
    [ -e "$ready" ] || { echo "two_stations: $name: the receiver did not start" >&2; touch "$stop"; wait "$receiver"; return 1; }
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$exe" --role=send --dest="$dest" --local="$VQX_ADDR_A" --port="$port" \
        --fps=25 --frames=50 --peer="$VQX_ADDR_B"
    local sent=$?
    sleep 2.5
    touch "$stop"
    wait "$receiver"
    local received=$?
    echo "two_stations: $name: sender $sent, receiver $received"
    [ "$sent" -eq 0 ] && [ "$received" -eq 0 ]
}

status=0
run_case multicast 239.192.19.104 239.192.19.104 1 20530 || status=1
run_case unicast "$VQX_ADDR_B" 0.0.0.0 0 20531 || status=1
exit "$status"
