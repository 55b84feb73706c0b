#!/usr/bin/env bash
# Where vqxRender's CPU time goes while it sends the moving test picture of another program's window:
# by step (capture, conversion, coding, sending, the dialog) and by thread, from perf's samples of the
# whole process (bench/system/sender-split-station.sh; the samples are kept in build/sender-split/CASE/).
#   bash bench/system/sender-split.sh [SECONDS] [SIZE@RATE...]   (20 s; 1920x1080@10, 1280x720@24)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-20}
shift || true
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(1920x1080@10 1280x720@24)
cd "$root"
command -v perf >/dev/null || { echo "sender split: perf is not installed (apt-get install linux-perf)" >&2; exit 2; }
cmake --build build/win -j3 --target vqxRender vqx_e2e_station vqx_soak_probe >/dev/null
for case in "${cases[@]}"; do
    size=${case%@*} rate=${case#*@}
    out="$root/build/sender-split/$case"
    rm -rf "$out"
    echo "== vqxRender sending $size at $rate frames/s, CPU time by step (perf, station A)"
    bash scripts/wine-tests.sh build/win --run bash "$root/bench/system/sender-split-station.sh" "$root/build/win" \
        "$seconds" "$size" "$rate" "$out" >&2
    perf script -i "$out/perf.data" -F tid,ip,sym,dso --no-inline 2>/dev/null |
        awk -v modules="$out/modules.txt" -v pid="$(cat "$out/pid.txt")" -v seconds="$(cat "$out/seconds.txt")" \
            -v rate="$(cat "$out/rate.txt")" -v hz=1000 -f "$root/bench/system/sender-split.awk"
    read -r ticks per_second < "$out/proc-cpu.txt"
    awk -v t="$ticks" -v hz="$per_second" -v s="$(cat "$out/seconds.txt")" -v r="$(cat "$out/rate.txt")" \
        'BEGIN { if (s * r > 0) printf "  the same time from /proc: %.2f ms of CPU per sent frame\n", 1000 * t / hz / (s * r) }'
done
