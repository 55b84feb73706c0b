# Sourced by the fault tests of the system (restarts, loss, hostile) inside a wine-tests.sh run: station A
# shows the moving test picture and runs vqxRender.exe unattended from a configuration file (640x480, 15
# frames/s, group 0); players run vqxPlayer.exe with configuration files. The caller sets `build` (the
# build tree), `buttons` (the sender's driver, vqx_sender_buttons.exe) and `name` (the test's, for its lines)
# first; sourcing makes the test's folder `work` and exits 77 outside a wine-tests.sh run.
#   fault_stations_up STATION...     the display settings in each station's prefix, and the test picture on A
#   start_player STATION X Y W H     vqxPlayer.exe on the station with its configuration file, its window there
#   start_sender ACTIONS [SHOT]      vqxRender.exe on A under its driver (see sender_buttons.cpp)
#   wait_sending                     until the sender sends
#   fault_stations_down              closes the sender, ends the players and stops the test picture
#   check STATION OPTIONS...         the player watcher (support/system_watch.cpp) beside the station's player
#   stamp FILE                       the time now (ms since 1970), written whole, for the watcher's --since
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/station-programs.sh"
need_stations "$name"
work=$(mktemp -d "/tmp/vqx-$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
shots=${VQX_SCREENSHOT_DIR:-$work}
status=0
fail() { echo "$name: $*" >&2; status=1; }
render="$build/vqxRender/bin/vqxRender.exe"
player="$build/vqxPlayer/vqxPlayer.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
watcher="$build/tests/wine/system/support/vqx_system_watch.exe"
stream_port=20487
stream_rate=15
stream_group=239.192.19.100
# A live picture is at most 1500 ms old (painting, capture, coding, sending, drawing), as in the other tests;
# the key-frame interval is the sender's driver's, once it starts.
live_ms=1500
key_interval_ms=
picture_pid=
sender_pid=
player_pids=()

fault_stations_up() {
    display_settings "$work" "$@"
    # The picture (640 x 480) at the bottom left of the 1920 x 1200 screen, below the sender's dialog; players
    # lie to the right of both.
    paint_picture A "$work/picture" "$work/picture.log" --resolution=1 --left=0 --top=720 ||
        { fail "station A shows no test picture"; return 1; }
    sender_ini "$work/sender.ini" 0 "$VQX_ADDR_A" "$(station_nic A "$VQX_ADDR_A")" "$VQX_ADDR_B"
}

check() {
    on "$1" "$watcher" --resolution=1 --name="$name: station $1" --live=$live_ms "${@:2}"
}

stamp() {
    date +%s%3N > "$1.part" && mv "$1.part" "$1"
}

start_player() {
    player_ini "$work/player-$1.ini" 0 "${@:2}"
    on "$1" "$player" "$(winpath "$work/player-$1.ini")" > "$work/player-$1.log" 2>&1 &
    player_pids+=($!)
}

# The driver's files are in $work/sender: "key-interval", "sending", "askN", "doneN", "close". Returns once the
# driver has told the key-frame interval; wait_sending waits until the sender sends.
start_sender() {
    mkdir -p "$work/sender"
    on A "$buttons" --render="$(winpath "$render")" --config="$(winpath "$work/sender.ini")" \
        --dir="$(winpath "$work/sender")" --rate=$stream_rate --actions="$1" ${2:+--shot="$(winpath "$2")"} \
        > "$work/sender.log" 2>&1 &
    sender_pid=$!
    wait_for "$work/sender/key-interval" "$sender_pid" 30 || { fail "the sender's driver did not start"; return 1; }
    key_interval_ms=$(tr -dc 0-9 < "$work/sender/key-interval")
}

wait_sending() {
    wait_for "$work/sender/sending" "$sender_pid" 60 || { fail "the sender does not send"; return 1; }
}

# Players still running (a failed check did not close them) are ended; the harness ends what is left.
fault_stations_down() {
    if [ -n "$sender_pid" ]; then
        touch "$work/sender/close"
        wait_end vqxRender "$sender_pid" 30 || fail "the sender's driver found faults"
        sed "s/^/$name: /" "$work/sender.log"
    fi
    local p
    for p in "${player_pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
    touch "$work/picture.stop"
    [ -z "$picture_pid" ] || wait_end "the test picture" "$picture_pid" 10
}
