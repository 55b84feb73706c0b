#!/usr/bin/env bash
# The player over two stations: station A streams the moving test picture to group 0 with the end-to-end
# station program; station B runs vqxPlayer.exe under the checking program, which asks this script for
# senders through files. One case per picture size; the first case also checks the waiting titles, a
# restarted sender and a player of another group, and takes the screenshots.
#   player_two_stations.sh SEND_STATION_EXE PLAYER_STATION_EXE SCREENSHOT_PARENT
# Screenshots go to $VQX_SCREENSHOTS (default: SCREENSHOT_PARENT/screenshots).
set -uo pipefail
send_exe=$1
check_exe=$2
shot_parent=$3
. "$(dirname "$0")/../../../scripts/station-programs.sh"
need_stations player_two_stations
shots=${VQX_SCREENSHOTS:-$shot_parent/screenshots}
mkdir -p "$shots"
work=$(mktemp -d /tmp/vqx-player.XXXXXX)
trap 'rm -rf "$work"' EXIT
rate=15  # as kSentRate of the checking program

# serve DIR RESOLUTION CHECK_PID: starts and stops senders as the checker asks.
serve() {
    local dir=$1 resolution=$2 checker=$3 n=1 pids=()
    while kill -0 "$checker" 2>/dev/null; do
        if [ -e "$dir/start$n" ]; then
            (
                "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$send_exe" send --rate=$rate --resolution="$resolution" \
                    --channel=0 --stop="$(winpath "$dir/stop$n")" --started="$(winpath "$dir/started$n.tmp")" \
                    > "$dir/send$n.log" 2>&1
                echo $? > "$dir/ended$n"
            ) &
            pids+=($!)
            n=$((n + 1))
        fi
        for started in "$dir"/started*.tmp; do  # the number is whole once renamed
            [ -e "$started" ] && mv "$started" "${started%.tmp}"
        done
        sleep 0.05
    done
    for i in $(seq 1 $((n - 1))); do touch "$dir/stop$i"; done
    wait "${pids[@]}" 2>/dev/null
}

run_case() {  # run_case RESOLUTION FIRST(0|1)
    local resolution=$1 first=$2
    local dir="$work/case$resolution"
    mkdir -p "$dir"
    "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$check_exe" --resolution="$resolution" --first="$first" \
        --dir="$(winpath "$dir")" --shots="$(winpath "$shots")" > "$dir/check.log" 2>&1 &
    local checker=$!
    serve "$dir" "$resolution" "$checker"
    wait "$checker"
    local checked=$?
    sed "s/^/case $resolution: /" "$dir/check.log"
    for log in "$dir"/send*.log; do
        [ -f "$log" ] && sed "s/^/case $resolution: ${log##*/}: /" "$log"
    done
    local sent=0
    for ended in "$dir"/ended*; do
        [ -f "$ended" ] && [ "$(cat "$ended")" != 0 ] && sent=1
    done
    echo "player_two_stations: case $resolution: checker $checked, senders $sent"
    [ "$checked" -eq 0 ] && [ "$sent" -eq 0 ]
}

# Cases as RESOLUTION:FIRST: 640x480 with the first-case checks, 800x600 (coded 800x608), 1280x720.
# The display has no window manager: the player's windows are unmanaged, so that Wine draws their frames
# itself and sizes a maximised window at once instead of waiting for a manager that never answers.
"$VQX_STATION_SCRIPT" B "$VQX_WINE" reg add 'HKCU\Software\Wine\AppDefaults\vqxPlayer.exe\X11 Driver' \
    /v Managed /d N /f > /dev/null 2>&1 || echo "player_two_stations: could not make the player unmanaged" >&2

status=0
for c in ${VQX_PLAYER_CASES:-1:1 2:0 5:0}; do
    run_case "${c%%:*}" "${c##*:}" || status=1
done
exit "$status"
