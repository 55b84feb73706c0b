#!/usr/bin/env bash
# Inside a wine-tests.sh run: the main job's two stations.
#   main-job-stations.sh BUILD_DIR
# Station A shows the moving test picture and runs vqxRender.exe unattended from a configuration file: it
# captures that window and sends it to group 0. Station B runs vqxPlayer.exe with its configuration file:
# it waits for the stream and shows it. A watcher on each station reads what its user sees and saves a
# picture: of the player's window (station B) and of the sender's dialog (station A). Logs go to stderr;
# the two pictures' paths, in that order, to stdout.
set -euo pipefail
build=$1
out=$VQX_MAIN_JOB_OUT
render="$build/vqxRender/bin/vqxRender.exe"
player="$build/vqxPlayer/vqxPlayer.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
watch="$build/tests/wine/main_job/vqx_main_job_watch.exe"
work="$VQX_RUN_DIR/main-job"
mkdir -p "$work"
rm -f "$out"/*.png "$out"/*.log
winpath() { printf 'Z:%s' "${1//\//\\}"; }
on() { "$VQX_STATION_SCRIPT" "$1" "$VQX_WINE" "${@:2}"; }  # on A|B PROGRAM ARGUMENTS...

# wait_for FILE PID SECONDS: until FILE exists; false when PID ends first or on time-out.
wait_for() {
    local tenths=$(($3 * 10))
    for _ in $(seq "$tenths"); do
        [ -e "$1" ] && return 0
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    [ -e "$1" ]
}

# wait_end NAME PID SECONDS: until PID ends; false, and PID left to the harness, on time-out.
wait_end() {
    for _ in $(seq $(($3 * 10))); do
        kill -0 "$2" 2>/dev/null || { wait "$2"; return; }
        sleep 0.1
    done
    echo "main job: $1 still runs after $3 s" >&2
    return 1
}

# The display has no window manager: the windows are unmanaged, so that Wine draws their frames itself.
# The sender's dialog is laid out for "MS UI Gothic", a font of Japanese systems, which Wine lacks: it is
# drawn with IPA P Gothic, of the same metrics (as in the sender's tests).
cat > "$work/display.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS UI Gothic"="IPAPGothic"
REG
for s in A B; do
    on "$s" regedit /S "$(winpath "$work/display.reg")"
done

# The screen, 1920 x 1200: the sender's dialog where it opens, at the top left; the player's window beside
# it; the test picture (640 x 480) at the bottom right, above both.
# shellcheck source=main-job-ini.sh
. "$(dirname "$0")/main-job-ini.sh"
sender_ini "$work/sender.ini" 15 640 480 "$painter"
player_ini "$work/player.ini" 660 0 1000 700

status=0
on A "$painter" paint --resolution=1 --left=1280 --top=720 --ready="$(winpath "$work/picture.ready")" \
    --stop="$(winpath "$work/picture.stop")" > "$out/picture.log" 2>&1 &
picture=$!
wait_for "$work/picture.ready" "$picture" 30 || { echo "main job: station A shows no test picture" >&2; status=1; }
on B "$player" "$(winpath "$work/player.ini")" > "$out/player.log" 2>&1 &
receiver=$!
on A "$render" "$(winpath "$work/sender.ini")" > "$out/sender.log" 2>&1 &
sender=$!
on A "$watch" sender --shot="$(winpath "$out/station-a-sender.png")" --shown="$(winpath "$work/sender.shown")" \
    --stop="$(winpath "$work/sender.stop")" > "$out/watch-a.log" 2>&1 &
watch_a=$!
on B "$watch" player --resolution=1 --shot="$(winpath "$out/station-b-player.png")" \
    --after="$(winpath "$work/sender.shown")" > "$out/watch-b.log" 2>&1 || status=1
# Both pictures are taken and the player is closed: the sender is closed too.
touch "$work/sender.stop"
wait_end "station A's watcher" "$watch_a" 30 || status=1
touch "$work/picture.stop"
wait_end "the test picture" "$picture" 10 || status=1
wait_end vqxRender "$sender" 10 || status=1
wait_end vqxPlayer "$receiver" 10 || status=1
cat "$out/watch-a.log" "$out/watch-b.log" >&2
[ "$status" -eq 0 ] || echo "main job: a station did not do its job (logs in $out)" >&2
for shot in "$out/station-b-player.png" "$out/station-a-sender.png"; do
    [ -f "$shot" ] && echo "$shot"
done
exit "$status"
