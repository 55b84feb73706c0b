# Sourced by the fault tests of the system (restarts, loss, hostile) inside a wine-tests.sh run: station A
# shows the moving test picture and runs vqxRender.exe unattended from a configuration file (640x480, 15
# frames/s, group 0); players run vqxPlayer.exe with configuration files. The caller sets `build` (the
# build tree) and `work` (a folder of its own) first.
#   fault_stations_up STATION...   the display settings in each station's prefix, and the test picture on A
#   sender_ini FILE                 the sender's configuration file
#   player_ini FILE X Y WIDTH HEIGHT the player's configuration file, its window at that place
#   fault_stations_down            stops the test picture
render="$build/vqxRender/bin/vqxRender.exe"
player="$build/vqxPlayer/vqxPlayer.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
stream_port=20487
stream_rate=15
stream_group=239.192.19.100
picture_pid=

winpath() { printf 'Z:%s' "${1//\//\\}"; }
on() { "$VQX_STATION_SCRIPT" "$1" "$VQX_WINE" "${@:2}"; }  # on STATION PROGRAM ARGUMENTS...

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

# wait_end NAME PID SECONDS: until PID ends, with its status; on time-out it is killed and the result false.
wait_end() {
    for _ in $(seq $(($3 * 10))); do
        kill -0 "$2" 2>/dev/null || { wait "$2"; return; }
        sleep 0.1
    done
    echo "$1 still runs after $3 s; killed" >&2
    kill "$2" 2>/dev/null
    wait "$2" 2>/dev/null
    return 1
}

# The display has no window manager: windows are unmanaged, so that Wine draws their frames itself. The
# sender's dialog font, "MS UI Gothic", is drawn with IPA P Gothic, of the same metrics.
fault_stations_up() {
    cat > "$work/display.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS UI Gothic"="IPAPGothic"
REG
    local s
    for s in "$@"; do on "$s" regedit /S "$(winpath "$work/display.reg")"; done
    # The picture (640 x 480) at the bottom left of the 1920 x 1200 screen, below the sender's dialog; players
    # lie to the right of both.
    on A "$painter" paint --resolution=1 --left=0 --top=720 --ready="$(winpath "$work/picture.ready")" \
        --stop="$(winpath "$work/picture.stop")" > "$work/picture.log" 2>&1 &
    picture_pid=$!
    wait_for "$work/picture.ready" "$picture_pid" 30 || { echo "station A shows no test picture" >&2; return 1; }
}

fault_stations_down() {
    touch "$work/picture.stop"
    [ -z "$picture_pid" ] || wait_end "the test picture" "$picture_pid" 10
}

sender_ini() {
    cat > "$1" <<INI
[vqxDeskCap]
FPS=$stream_rate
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
Port=$stream_port
IP=$VQX_ADDR_B
TTL=1
LocalIP=$VQX_ADDR_A
MulticastEnable=1
MultiIP=$stream_group
[vqxUtility]
NIC=
RSW=0
INI
}

player_ini() {
    cat > "$1" <<INI
[vqxRecv]
Group=0
Port=$stream_port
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
