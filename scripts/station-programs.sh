# The system's programs on the stations of a wine-tests.sh run, sourced by the scripts that run them
# (scripts/main-job-stations.sh, the tests' station scripts, bench/system/): the configuration files of
# vqxRender and vqxPlayer, the display settings of a station's prefix, the test picture, displays of their
# own, running a program on a station and waiting for it.
# Expects VQX_RUN, VQX_RUN_DIR, VQX_STATION_SCRIPT and VQX_WINE.
. "$(dirname "${BASH_SOURCE[0]}")/stations-lib.sh"

# need_stations NAME: ends the script as skipped (77) outside a wine-tests.sh run.
need_stations() {
    [ -n "${VQX_STATION_SCRIPT:-}" ] && return 0
    echo "$1: not inside a wine-tests.sh run" >&2
    exit 77
}

on() { "$VQX_STATION_SCRIPT" "$1" "$VQX_WINE" "${@:2}"; }  # on STATION PROGRAM ARGUMENTS...

# station_nic NAME ADDRESS: the station's network interface that holds ADDRESS (its adapter).
station_nic() {
    ip -n "$(station_netns "$1")" -o -4 addr show | awk -v a="$2" '$4 ~ "^"a"/" {print $2}'
}

# display_settings WORK_DIR STATION...: the display has no window manager: the windows are unmanaged, so
# that Wine draws their frames itself. The sender's dialog is laid out for "MS UI Gothic", a font of
# Japanese systems, which Wine lacks: it is drawn with IPA P Gothic, of the same metrics.
display_settings() {
    local work=$1 s pids=()
    shift
    cat > "$work/display.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"MS UI Gothic"="IPAPGothic"
REG
    for s in "$@"; do
        on "$s" regedit /S "$(winpath "$work/display.reg")" &
        pids+=($!)
    done
    for s in "${pids[@]}"; do wait "$s"; done
}

# sender_ini FILE GROUP LOCAL_ADDRESS NIC RECEIVER_ADDRESS [FPS WIDTH HEIGHT]: vqxRender's file for the
# unattended start: it captures the test picture's window (by default 640 x 480, 15 frames/s) and sends it
# to the group (0 to 15). Set before the call: multicast=0 sends to RECEIVER_ADDRESS alone; select=0
# captures the desktop; mouse=1 draws the pointer.
sender_ini() {
    cat > "$1" <<INI
[vqxDeskCap]
FPS=${6:-15}
Width=${7:-640}
Height=${8:-480}
Mouse=${mouse:-0}
WinTitle=vqxTestPicture
WinFile=vqx_e2e_station.exe
TrimT=0
TrimL=0
TrimB=0
TrimR=0
Select=${select:-1}
[vqxEncoder]
Bitrate=8000000
[vqxDataSend]
Port=20487
IP=$5
TTL=1
LocalIP=$3
MulticastEnable=${multicast:-1}
MultiIP=239.192.19.$((100 + $2))
[vqxUtility]
NIC=$4
RSW=$2
INI
}

# player_ini FILE GROUP X Y WIDTH HEIGHT: vqxPlayer's file: the group, and its window, the picture fitted.
player_ini() {
    cat > "$1" <<INI
[vqxRecv]
Group=$2
Port=20487
[vqxApp]
InitX=$3
InitY=$4
InitWidth=$5
InitHeight=$6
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

# station NAME command...: a command on a station of the run.
station() { "$VQX_STATION_SCRIPT" "$@"; }

# restart_desktop STATION...: each station's wineserver started again (outside any pipe: a server started
# inside $(...) would hold it open), so that its desktop starts on the display of its next program.
restart_desktop() {
    local s
    for s in "$@"; do
        station "$s" wineserver -k || true
        station "$s" wineserver -w || true
        station "$s" wineserver -p
    done
}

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

# ends_within PID SECONDS: until PID ends (its status left to `wait`); false on time-out.
ends_within() {
    for _ in $(seq $(($2 * 10))); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# wait_end NAME PID SECONDS: until PID ends, giving its status; false, and PID left to the harness, on
# time-out.
wait_end() {
    ends_within "$2" "$3" && { wait "$2"; return; }
    echo "$1 still runs after $3 s" >&2
    return 1
}

# paint_picture STATION FILES LOG paint-options...: the moving test picture on the station (the end-to-end
# station program $painter, role paint) until FILES.stop appears; waits until it is painted (FILES.ready,
# at most 30 s). Sets picture_pid, the program's own process id; false when it was not painted.
paint_picture() {
    local files=$2
    "$VQX_STATION_SCRIPT" "$1" "$VQX_WINE" "$painter" paint "${@:4}" --ready="$(winpath "$files.ready")" \
        --stop="$(winpath "$files.stop")" > "$3" 2>&1 &
    picture_pid=$!
    wait_for "$files.ready" "$picture_pid" 30
}

# new_display VAR: an Xvfb of the harness's screen size on a free display number; sets VAR to its DISPLAY
# and adds its process id to display_pids (the caller ends them). False when none could be started.
display_pids=()
new_display() {
    local number pid
    for _ in $(seq 20); do
        number=$((200 + RANDOM % 600))
        [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
        Xvfb ":$number" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
        if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$number" ]; then
            display_pids+=("$pid")
            printf -v "$1" ':%s' "$number"
            return 0
        fi
    done
    echo "no display could be started" >&2
    return 1
}
