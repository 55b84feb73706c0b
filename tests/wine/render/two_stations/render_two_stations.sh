#!/usr/bin/env bash
# The sender on the wire: in station A, vqxRender.exe starts unattended from a configuration file and sends
# the window of a moving test picture (the end-to-end station program's paint role); in station B every
# datagram that arrives for some seconds is checked field by field, then the stream is shown through the
# function library and measured against its source (PSNR). One case per picture size multicast to a chosen
# group, and one unicast in single mode.
#   render_two_stations.sh BIN_DIR CHECK_EXE STATION_EXE
set -uo pipefail
bin=$1 check=$2 painter=$3
. "$(dirname "$0")/../../../../scripts/station-programs.sh"
need_stations render_two_stations
work=$(mktemp -d /tmp/vqx-render-e2e.XXXXXX)
# Station B shows on a display of its own: the sender captures another program's window, which Wine reads
# from the screen, so B's video window must not lie over A's picture.
trap 'kill "${display_pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
new_display display_b || exit 1
rate=15 port=20487 group=7

run_case() {  # run_case NAME RESOLUTION_INDEX CODE WIDTH HEIGHT MULTICAST
    local name=$1 resolution=$2 code=$3 width=$4 height=$5 multicast=$6
    local dir="$work/$name"
    mkdir -p "$dir/sender"
    cp "$bin/vqxRender.exe" "$bin/vqxFuncLib.dll" "$dir/sender/"
    multicast=$multicast sender_ini "$dir/config.ini" "$group" "$VQX_ADDR_A" "" "$VQX_ADDR_B" "$rate" "$width" "$height"
    local listen=$group
    [ "$multicast" -eq 0 ] && listen=-1

    paint_picture A "$dir/picture" "$dir/picture.log" --resolution="$resolution" --keep-on-top=1 --seconds=600 ||
        echo "render_two_stations: $name: station A shows no test picture" >&2
    local picture=$picture_pid
    # Started without a shell function between, so that the process id is the sender's own.
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$dir/sender/vqxRender.exe" "$(winpath "$dir/config.ini")" \
        > "$dir/sender.log" 2>&1 &
    local sender=$!
    sleep 3
    on B "$check" "$port" "$listen" "$code" "$width" "$height" "$rate" 4 > "$dir/check.log" 2>&1
    local checked=$?
    # A unicast receiver listens on its port whatever its group.
    local show_group=$group
    [ "$multicast" -eq 0 ] && show_group=0
    DISPLAY="$display_b" "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$painter" show --resolution="$resolution" --channel="$show_group" --rate=$rate \
        --measured="$(winpath "$dir/measured")" > "$dir/show.log" 2>&1 &
    local receiver=$!
    wait_for "$dir/measured" "$receiver" 120 || echo "render_two_stations: $name: no measurement within 120 s" >&2
    if ! ends_within "$receiver" 30; then
        echo "render_two_stations: $name: the receiver did not end" >&2
        kill "$receiver"
    fi
    wait "$receiver"
    local shown=$?
    kill "$sender" 2>/dev/null
    wait "$sender" 2>/dev/null
    touch "$dir/picture.stop"
    wait "$picture"
    for log in "$dir"/check.log "$dir"/show.log; do
        sed "s/^/$name: /" "$log"
    done
    echo "render_two_stations: $name: datagrams $checked, shown $shown"
    [ "$checked" -eq 0 ] && [ "$shown" -eq 0 ]
}

status=0
run_case 640x480 1 0 640 480 1 || status=1
run_case 720x480 4 4 720 480 1 || status=1
run_case 800x600 2 1 800 600 1 || status=1
run_case 1024x768 3 2 1024 768 1 || status=1
run_case 1280x720 5 6 1280 720 1 || status=1
run_case 1920x1080 6 7 1920 1080 1 || status=1
run_case 800x600-single 2 1 800 600 0 || status=1
exit "$status"
