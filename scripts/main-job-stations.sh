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
for s in A B C; do
    on "$s" regedit /S "$(winpath "$work/display.reg")"
done

# The screen, 1920 x 1200: the sender's dialog where it opens, at the top left; station B's player beside
# it, station C's below both; the test picture (640 x 480) at the bottom right, above all.
nic=$(ip -n "$VQX_NETNS_A" -o -4 addr show | awk -v a="$VQX_ADDR_A" '$4 ~ "^"a"/" {print $2}')
cat > "$work/sender.ini" <<INI
[vqxDeskCap]
FPS=15
Width=640
Height=480
Mouse=0
WinTitle=vqxTestPicture
WinFile=$(basename "$painter")
TrimT=0
TrimL=0
TrimB=0
TrimR=0
Select=1
[vqxEncoder]
Bitrate=8000000
[vqxDataSend]
Port=20487
IP=$VQX_ADDR_B
TTL=1
LocalIP=$VQX_ADDR_A
MulticastEnable=1
MultiIP=239.192.19.100
[vqxUtility]
NIC=$nic
RSW=0
INI
player_ini() {  # player_ini FILE X Y WIDTH HEIGHT
    cat > "$1" <<INI
[vqxRecv]
Group=0
Port=20487
[vqxApp]
InitX=$2
InitY=$3
InitWidth=$4
InitHeight=$5
AutoScale=1
FullScreen=0
CropTop=0
CropBottom=0
CropLeft=0
CropRight=0
[HotKey]
Escape=27
Full=13
INI
}
player_ini "$work/player-B.ini" 660 0 1000 700
player_ini "$work/player-C.ini" 0 710 1270 490

status=0
on A "$painter" paint --resolution=1 --left=1280 --top=720 --ready="$(winpath "$work/picture.ready")" \
    --stop="$(winpath "$work/picture.stop")" > "$out/picture.log" 2>&1 &
picture=$!
wait_for "$work/picture.ready" "$picture" 30 || { echo "main job: station A shows no test picture" >&2; status=1; }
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
wait_end "station A's watcher" "$watch_a" 30 || status=1
touch "$work/picture.stop"
wait_end "the test picture" "$picture" 10 || status=1
wait_end vqxRender "$sender" 10 || status=1
for pid in "${receivers[@]}"; do wait_end vqxPlayer "$pid" 10 || status=1; done
cat "$out/watch-a.log" "$out/watch-b.log" "$out/watch-c.log" >&2
[ "$status" -eq 0 ] || echo "main job: a station did not do its job (logs in $out)" >&2
for shot in "$out/station-b-player.png" "$out/station-c-player.png" "$out/station-a-sender.png"; do
    [ -f "$shot" ] && echo "$shot"
done
exit "$status"
