#!/usr/bin/env bash
# Inside a wine-tests.sh run: the main job's three stations.
#   main-job-stations.sh BUILD_DIR
# Station A shows the moving test picture and runs vqxRender.exe unattended from a configuration file: it
# captures that window and sends it to group 0. Stations B and C run vqxPlayer.exe with their configuration
# files: each waits for the stream and shows it. A watcher on each station reads what its user sees and
# saves a picture: of the player's window (stations B and C) and of the sender's dialog (station A). Logs go
# to stderr; the pictures' paths (B's player, C's player, A's sender) to stdout.
set -euo pipefail
build=$1
out=$VQX_MAIN_JOB_OUT
render="$build/vqxRender/bin/vqxRender.exe"
player="$build/vqxPlayer/vqxPlayer.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
watch="$build/tests/wine/main_job/vqx_main_job_watch.exe"
work="$VQX_RUN_DIR/main-job"
mkdir -p "$work" "$out"
rm -f "$out"/*.png "$out"/*.log
. "$(dirname "$0")/station-programs.sh"
display_settings "$work" A B C

# The screen, 1920 x 1200: the sender's dialog where it opens, at the top left; station B's player beside
# it, station C's below both; the test picture (640 x 480) at the bottom right, above all.
sender_ini "$work/sender.ini" 0 "$VQX_ADDR_A" "$(station_nic A "$VQX_ADDR_A")" "$VQX_ADDR_B"
player_ini "$work/player-B.ini" 0 660 0 1000 700
player_ini "$work/player-C.ini" 0 0 710 1270 490

status=0
paint_picture A "$work/picture" "$out/picture.log" --resolution=1 --left=1280 --top=720 ||
    { echo "main job: station A shows no test picture" >&2; status=1; }
picture=$picture_pid
receivers=()
for s in B C; do
    on "$s" "$player" "$(winpath "$work/player-$s.ini")" > "$out/player-$s.log" 2>&1 &
    receivers+=($!)
done
on A "$render" "$(winpath "$work/sender.ini")" > "$out/sender.log" 2>&1 &
sender=$!
on A "$watch" sender --shot="$(winpath "$out/station-a-sender.png")" --shown="$(winpath "$work/sender.shown")" \
    --stop="$(winpath "$work/sender.stop")" > "$out/watch-a.log" 2>&1 &
watch_a=$!
watchers=()
for s in B C; do
    on "$s" "$watch" player --station="$s" --resolution=1 --shot="$(winpath "$out/station-${s,,}-player.png")" \
        --after="$(winpath "$work/sender.shown")" > "$out/watch-${s,,}.log" 2>&1 &
    watchers+=($!)
done
for pid in "${watchers[@]}"; do wait "$pid" || status=1; done
# The pictures are taken and the players are closed: the sender is closed too.
touch "$work/sender.stop"
wait_end "main job: station A's watcher" "$watch_a" 30 || status=1
touch "$work/picture.stop"
wait_end "main job: the test picture" "$picture" 10 || status=1
wait_end "main job: vqxRender" "$sender" 10 || status=1
for pid in "${receivers[@]}"; do wait_end "main job: vqxPlayer" "$pid" 10 || status=1; done
cat "$out/watch-a.log" "$out/watch-b.log" "$out/watch-c.log" >&2
[ "$status" -eq 0 ] || echo "main job: a station did not do its job (logs in $out)" >&2
for shot in "$out/station-b-player.png" "$out/station-c-player.png" "$out/station-a-sender.png"; do
    [ -f "$shot" ] && echo "$shot"
done
exit "$status"
