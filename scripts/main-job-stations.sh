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
. "$(dirname "$0")/station-programs.sh"
display_settings "$work" A B

# The screen, 1920 x 1200: the sender's dialog where it opens, at the top left; the player's window beside
# it; the test picture (640 x 480) at the bottom right, above both.
sender_ini "$work/sender.ini" 0 "$VQX_ADDR_A" "$(station_nic A "$VQX_ADDR_A")" "$VQX_ADDR_B"
player_ini "$work/player.ini" 0 660 0 1000 700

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
wait_end "main job: station A's watcher" "$watch_a" 30 || status=1
touch "$work/picture.stop"
wait_end "main job: the test picture" "$picture" 10 || status=1
wait_end "main job: vqxRender" "$sender" 10 || status=1
wait_end "main job: vqxPlayer" "$receiver" 10 || status=1
cat "$out/watch-a.log" "$out/watch-b.log" >&2
[ "$status" -eq 0 ] || echo "main job: a station did not do its job (logs in $out)" >&2
for shot in "$out/station-b-player.png" "$out/station-a-sender.png"; do
    [ -f "$shot" ] && echo "$shot"
done
exit "$status"
