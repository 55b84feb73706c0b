#!/usr/bin/env bash
# End to end over two stations: station A shows the moving test picture and sends it with vqxSendStream;
# station B joins with vqxRecvStream and measures what its video window shows. One case per picture size
# to group 0, one unicast; the first case also stops the sender and starts a new one.
#   two_stations.sh STATION_EXE
set -uo pipefail
exe=$1
. "$(dirname "$0")/../../../../scripts/station-programs.sh"
need_stations two_stations
work=$(mktemp -d /tmp/vqx-e2e.XXXXXX)
trap 'rm -rf "$work"' EXIT
rate=15

sender() {  # sender LOG STOP_FILE STARTED_FILE send-options...
    local log=$1 stop=$2 started=$3
    shift 3
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$exe" send --rate=$rate --stop="$(winpath "$stop")" \
        ${started:+--started="$(winpath "$started")"} "$@" > "$log" 2>&1
}

run_case() {  # run_case NAME RESOLUTION CHANNEL DESTINATION RESTART(0|1)
    local name=$1 resolution=$2 channel=$3 dest=$4 restart=$5
    local dir="$work/$name"
    mkdir -p "$dir"
    local group=$channel
    [ "$channel" -eq 255 ] && group=0  # a unicast receiver listens on its port whatever its group
    local restart_option=()
    [ "$restart" -eq 1 ] && restart_option=(--restart="$(winpath "$dir/started2")")
    "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$exe" show --resolution="$resolution" --channel="$group" --rate=$rate \
        --measured="$(winpath "$dir/measured")" "${restart_option[@]}" > "$dir/show.log" 2>&1 &
    local receiver=$!
    sender "$dir/send1.log" "$dir/stop1" "" --resolution="$resolution" --channel="$channel" ${dest:+--dest="$dest"} &
    local sender1=$!
    wait_for "$dir/measured" "$receiver" 120 || echo "two_stations: $name: no measurement within 120 s" >&2
    touch "$dir/stop1"
    wait "$sender1"
    local sent=$?
    if [ "$restart" -eq 1 ]; then
        sleep 2
        sender "$dir/send2.log" "$dir/stop2" "$dir/started2" --resolution="$resolution" --channel="$channel" \
            ${dest:+--dest="$dest"} &
        local sender2=$!
        ends_within "$receiver" 60 || echo "two_stations: $name: the receiver did not end" >&2
        touch "$dir/stop2"
        wait "$sender2" || sent=1
    fi
    if ! ends_within "$receiver" 30; then
        echo "two_stations: $name: the receiver did not end" >&2
        kill "$receiver"
    fi
    wait "$receiver"
    local shown=$?
    for log in "$dir"/send1.log "$dir"/send2.log "$dir"/show.log; do
        [ -f "$log" ] && sed "s/^/$name: /" "$log"
    done
    echo "two_stations: $name: sender $sent, receiver $shown"
    [ "$sent" -eq 0 ] && [ "$shown" -eq 0 ]
}

status=0
run_case 640x480-restart 1 0 "" 1 || status=1
run_case 800x600 2 0 "" 0 || status=1
run_case 1024x768 3 0 "" 0 || status=1
run_case 720x480 4 0 "" 0 || status=1
run_case 1280x720 5 0 "" 0 || status=1
run_case 1920x1080 6 0 "" 0 || status=1
run_case 800x600-unicast 2 255 "$VQX_ADDR_B" 0 || status=1
exit "$status"
