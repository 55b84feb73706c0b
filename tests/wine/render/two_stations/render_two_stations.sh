#!/usr/bin/env bash
# The sender on the wire: in station A, vqxRender.exe starts unattended from a configuration file and sends
# the window of a moving test picture; in station B every datagram that arrives for some seconds is checked
# field by field, then the stream is shown through the function library and measured against its source
# (PSNR). One case per picture size multicast to a chosen group, and one unicast in single mode.
#   render_two_stations.sh BIN_DIR PICTURE_EXE CHECK_EXE SHOW_STATION_EXE
set -uo pipefail
bin=$1 picture=$2 check=$3 show=$4
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "render_two_stations: not inside a wine-tests.sh run" >&2
    exit 77
fi
work=$(mktemp -d /tmp/vqx-render-e2e.XXXXXX)
# Station B shows on a display of its own: the sender captures another program's window, which Wine reads
# from the screen, so B's video window must not lie over A's picture.
display_b=$(( ${DISPLAY#:} + 1 ))
while [ -e "/tmp/.X11-unix/X$display_b" ] || [ -e "/tmp/.X$display_b-lock" ]; do display_b=$((display_b + 1)); done
Xvfb ":$display_b" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_b=$!
trap 'kill "$xvfb_b" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display_b" ] && break; sleep 0.1; done
winpath() { printf 'Z:%s' "${1//\//\\}"; }
station() { "$VQX_STATION_SCRIPT" "$@"; }
rate=15 port=20487 group=7

# wait_for FILE PID SECONDS: until FILE exists or PID has ended; false on time-out.
wait_for() {
    local file=$1 pid=$2 tenths=$(($3 * 10))
    for _ in $(seq "$tenths"); do
        [ -e "$file" ] && return 0
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

config() {  # config FILE WIDTH HEIGHT MULTICAST
    printf '[vqxDeskCap]\r\nFPS=%d\r\nWidth=%d\r\nHeight=%d\r\nMouse=0\r\nWinTitle=vqxRenderPicture\r\n' "$rate" "$2" "$3"
    printf 'WinFile=%s\r\nTrimT=0\r\nTrimL=0\r\nTrimB=0\r\nTrimR=0\r\nSelect=1\r\n' "$(basename "$picture")"
    printf '[vqxEncoder]\r\nBitrate=8000000\r\n'
    printf '[vqxDataSend]\r\nPort=%d\r\nIP=%s\r\nTTL=1\r\nLocalIP=%s\r\nMulticastEnable=%d\r\nMultiIP=239.192.19.100\r\n' \
        "$port" "$VQX_ADDR_B" "$VQX_ADDR_A" "$4"
    printf '[vqxUtility]\r\nNIC=\r\nRSW=%d\r\n' "$group"
} 

run_case() {  # run_case NAME RESOLUTION_INDEX CODE WIDTH HEIGHT MULTICAST
    local name=$1 resolution=$2 code=$3 width=$4 height=$5 multicast=$6
    local dir="$work/$name"
    mkdir -p "$dir/sender"
    cp "$bin/vqxRender.exe" "$bin/vqxFuncLib.dll" "$dir/sender/"
    config "$dir/config.ini" "$width" "$height" "$multicast" > "$dir/config.ini"
    local listen=$group
    [ "$multicast" -eq 0 ] && listen=-1

    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$picture" "$width" "$height" "$(winpath "$dir/stop")" > "$dir/picture.log" 2>&1 &
    local painter=$!
    sleep 2
    # Started without a shell function between, so that the process id is the sender's own.
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$dir/sender/vqxRender.exe" "$(winpath "$dir/config.ini")" \
        > "$dir/sender.log" 2>&1 &
    local sender=$!
    sleep 3
    station B "$VQX_WINE" "$check" "$port" "$listen" "$code" "$width" "$height" "$rate" 4 > "$dir/check.log" 2>&1
    local checked=$?
    # A unicast receiver listens on its port whatever its group.
    local show_group=$group
    [ "$multicast" -eq 0 ] && show_group=0
    DISPLAY=":$display_b" "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$show" show --resolution="$resolution" --channel="$show_group" --rate=$rate \
        --measured="$(winpath "$dir/measured")" > "$dir/show.log" 2>&1 &
    local receiver=$!
    wait_for "$dir/measured" "$receiver" 120 || echo "render_two_stations: $name: no measurement within 120 s" >&2
    if ! wait_for "$dir/never" "$receiver" 30; then
        echo "render_two_stations: $name: the receiver did not end" >&2
        kill "$receiver"
    fi
    wait "$receiver"
    local shown=$?
    kill "$sender" 2>/dev/null
    wait "$sender" 2>/dev/null
    touch "$dir/stop"
    wait "$painter"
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
