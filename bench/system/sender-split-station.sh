#!/usr/bin/env bash
# Inside a wine-tests.sh run: where vqxRender's CPU time goes while it sends.
#   sender-split-station.sh BUILD_DIR SECONDS WIDTHxHEIGHT FRAMES_PER_SECOND OUT_DIR
# Station A paints the moving test picture (another program's window) and runs vqxRender.exe unattended
# from a configuration file, capturing that window and sending it to group 0. After a warm-up, perf samples
# every thread of the vqxRender process, user and kernel time, with the user stack to unwind the system
# libraries; the dialog's title gives the rate sent meanwhile. Leaves in OUT_DIR the samples (perf.data),
# where Wine put each module (modules.txt: name, base, size), the rate (rate.txt) and the process's CPU time
# from /proc over the same time (proc-cpu.txt: ticks, ticks a second).
set -euo pipefail
build=$1 seconds=$2 size=$3 fps=$4 out=$5
width=${size%x*} height=${size#*x}
case "$size" in
    640x480) resolution=1 ;; 1280x720) resolution=5 ;; 1920x1080) resolution=6 ;;
    *) echo "sender split: sizes are 640x480, 1280x720 and 1920x1080" >&2; exit 2 ;;
esac
render="$build/vqxRender/bin/vqxRender.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
probe="$build/bench/system/vqx_soak_probe.exe"
work="$VQX_RUN_DIR/sender-split"
mkdir -p "$work" "$out"
# shellcheck source=../../scripts/station-programs.sh
. "$(dirname "$0")/../../scripts/station-programs.sh"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
display_settings "$work" A
sender_ini "$work/sender.ini" 0 "$VQX_ADDR_A" "$(station_nic A "$VQX_ADDR_A")" "$VQX_ADDR_B" "$fps" "$width" "$height"
painted=0
paint_picture A "$work/picture" "$work/picture.log" --resolution=$resolution --left=0 --top=0 \
    --seconds=$((seconds + 300)) || painted=1
pids+=("$picture_pid")
[ "$painted" -eq 0 ] || { echo "sender split: no test picture on station A" >&2; exit 1; }
# +loaddll: where each module was put, to name the samples in modules that Wine copied into memory.
WINEDEBUG=+loaddll "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$render" "$(winpath "$work/sender.ini")" \
    > "$work/sender.log" 2> "$work/loaddll.txt" &
sender=$!
pids+=("$sender")
# Wine shows the sender's dialog again over the picture: kept aside; the probe also reads the title's rate.
station A "$VQX_WINE" "$probe" --seconds=$((seconds + 20)) --every=2 --names=vqxRender.exe --aside=0,1090 \
    > "$work/probe.txt" 2> "$work/probe.err" &
pids+=($!)
for _ in $(seq 300); do grep -q '\[fps\]' "$work/probe.txt" 2>/dev/null && break; sleep 0.1; done
sleep 8
from=$(grep -c '^sender' "$work/probe.txt" || true)
cpu() { awk '{ print $14 + $15 }' "/proc/$sender/stat"; }
before=$(cpu)
perf record -q -e cpu-clock -F 1000 --call-graph=dwarf,16384 -p "$sender" -o "$out/perf.data" -- sleep "$seconds" \
    2> "$work/perf.err" || { cat "$work/perf.err" >&2; exit 1; }
echo "$(( $(cpu) - before )) $(getconf CLK_TCK)" > "$out/proc-cpu.txt"
tail -n +$((from + 1)) "$work/probe.txt" | sed -n 's/^sender .*(\([0-9.]*\)\[fps\]).*/\1/p' |
    awk '{ s += $1; n++ } END { printf "%.2f\n", n ? s / n : 0 }' > "$out/rate.txt"
echo "$seconds" > "$out/seconds.txt"
echo "$sender" > "$out/pid.txt"
# Loaded L"C:\\path\\name.dll" at 0000000012340000: native
sed -n 's/.*Loaded L"\(.*\)" at \([0-9A-Fa-f]*\): native.*/\1 \2/p' "$work/loaddll.txt" |
    while read -r path base; do
        name=${path##*\\}
        file=$(find "$build" -iname "$name" -print -quit)
        [ -n "$file" ] || continue
        image=$(x86_64-w64-mingw32-objdump -p "$file" | awk '$1 == "SizeOfImage" { print $2 }')
        echo "$name $base $image"
    done > "$out/modules.txt"
