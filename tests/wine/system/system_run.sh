# What the whole-system test scripts share, sourced by them: senders (the test picture and vqxRender on a
# station), players (vqxPlayer with its ini file and the player watcher on a station added to the LAN),
# the screen's layout, and the end of the run. Expects BUILD_DIR set to the build tree; outside a
# wine-tests.sh run the test is skipped.
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/station-programs.sh"
need_stations "${0##*/}"

render="$BUILD_DIR/vqxRender/bin/vqxRender.exe"
player_exe="$BUILD_DIR/vqxPlayer/vqxPlayer.exe"
painter="$BUILD_DIR/tests/wine/funclib/vqx_e2e_station.exe"
sender_watch="$BUILD_DIR/tests/wine/main_job/vqx_main_job_watch.exe"
player_watch="$BUILD_DIR/tests/wine/system/support/vqx_system_watch.exe"
work=$(mktemp -d /tmp/vqx-system.XXXXXX)
shots=${VQX_SCREENSHOTS:-$BUILD_DIR/screenshots}
mkdir -p "$shots"
pids=()      # every program started here, ended by finish
added=()     # stations added to the LAN, removed by finish (set by the caller)
status=0

# The screen, 1920 x 1200: the senders' dialogs where they open, at the top left (634 x 615); station
# A's test picture (640 x 480) below them; the players in cells of 426 x 400 to the right, three a row,
# each showing the picture fitted (shrunk to about 408 x 306).
# cell N: the X Y WIDTH HEIGHT of player cell N (0 to 8).
cell() { echo "$((640 + $1 % 3 * 426)) $(($1 / 3 * 400)) 426 400"; }

# add_stations NAME=ADDRESS...: stations added to the LAN, with the display settings (may run in the
# background: finish removes them by name).
add_stations() {
    bash "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lan-stations.sh" add "$@" || return 1
    local spec names=()
    for spec in "$@"; do names+=("${spec%%=*}"); done
    display_settings "$work" "${names[@]}"
}

# start_sender STATION ADDRESS GROUP COUNTER_OFFSET PICTURE_X PICTURE_Y: the test picture and vqxRender
# started unattended on the station, sending to GROUP; its watcher closes vqxRender once $work/STATION.stop
# appears.
start_sender() {
    local s=$1 address=$2 group=$3 offset=$4 x=$5 y=$6
    paint_picture "$s" "$work/$s.picture" "$work/$s.picture.log" --resolution=1 --left="$x" --top="$y" \
        --counter-offset="$offset" || { echo "station $s shows no test picture" >&2; status=1; }
    pids+=("$picture_pid")
    sender_ini "$work/$s.ini" "$group" "$address" "$(station_nic "$s" "$address")" "$address"
    on "$s" "$render" "$(winpath "$work/$s.ini")" > "$work/$s.render.log" 2>&1 &
    pids+=($!)
    on "$s" "$sender_watch" sender --shot="$(winpath "$shots/system-$s-sender.png")" \
        --shown="$(winpath "$work/$s.shown")" --stop="$(winpath "$work/$s.stop")" > "$work/$s.watch.log" 2>&1 &
    pids+=($!)
}

# start_player STATION GROUP CELL COUNTER_OFFSET watcher-options...: vqxPlayer of GROUP in the cell, and
# its watcher (log $work/STATION.watch.log, status $work/STATION.watched).
start_player() {
    local s=$1 group=$2 offset=$4
    player_ini "$work/$s.ini" "$group" $(cell "$3")
    on "$s" "$player_exe" "$(winpath "$work/$s.ini")" > "$work/$s.player.log" 2>&1 &
    pids+=($!)
    (
        on "$s" "$player_watch" --name="$s" --resolution=1 --counter-offset="$offset" "${@:5}" \
            > "$work/$s.watch.log" 2>&1
        echo $? > "$work/$s.watched"
    ) &
}

# screenshot NAME STATION...: once every station's watcher has measured its rate, the whole screen.
screenshot() {
    local name=$1 s
    shift
    for _ in $(seq 600); do
        local all=1
        for s in "$@"; do grep -q "pictures/s over" "$work/$s.watch.log" 2>/dev/null || all=; done
        [ -n "$all" ] && break
        sleep 0.1
    done
    import -display "$DISPLAY" -window root "$shots/system-$name.png" 2>/dev/null &&
        echo "screenshot: $shots/system-$name.png"
}

# wait_players STATION...: each watcher's end; prints its log and the table of figures.
wait_players() {
    local s
    for s in "$@"; do
        for _ in $(seq 1200); do [ -e "$work/$s.watched" ] && break; sleep 0.1; done
        [ "$(cat "$work/$s.watched" 2>/dev/null)" = 0 ] || status=1
    done
    for s in "$@"; do cat "$work/$s.watch.log"; done
    echo "--- per station"
    for s in "$@"; do tail -n 1 "$work/$s.watch.log"; done
}

# finish SENDER_STATION...: closes the senders by their watchers, ends what is left, removes the added
# stations and the work folder; exits with the run's status.
finish() {
    local s pid ended=1
    for s in "$@"; do touch "$work/$s.stop" "$work/$s.picture.stop"; done
    for pid in "${pids[@]}"; do wait_end "system test: program $pid" "$pid" 20 || ended=; done
    for s in "$@"; do sed "s/^/sender $s: /" "$work/$s.watch.log"; done
    if [ -z "$ended" ]; then  # nothing of this test may go on sending to the tests after it
        status=1
        for s in "$@"; do "$VQX_STATION_SCRIPT" "$s" wineserver -k; done
    fi
    [ "${#added[@]}" -eq 0 ] || bash "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lan-stations.sh" remove "${added[@]}"
    rm -rf "$work"
    exit "$status"
}
