#!/usr/bin/env bash
# Inside a wine-tests.sh run: where the shown pictures go, for each picture size, frame rate and video area.
#   frame-stations.sh BUILD_DIR SECONDS "SIZE@RATE ..." "SCALE ..."
# Station A paints the moving test picture and sends it to group 0 (the end-to-end station's send role);
# station B, on a display of its own, shows it three ways one after the other: vqxPlayer.exe with its
# window sized for the video area, and vqx_frame_steps (vqxRecvStream with probes spliced in) with
# the show station's loop and with the player's loop. Beside each, vqx_frame_count reads from the
# screen every new picture the video window shows. Prints one line per case, and after each size and rate
# the decoding step of the first show station beside the same frames decoded alone.
set -euo pipefail
build=$1 seconds=$2 cases=$3 scales=$4
player="$build/vqxPlayer/vqxPlayer.exe"
station_exe="$build/tests/wine/funclib/vqx_e2e_station.exe"
steps="$build/bench/system/vqx_frame_steps.exe"
counter="$build/bench/system/vqx_frame_count.exe"
work="$VQX_RUN_DIR/frames"
mkdir -p "$work"
# shellcheck source=../../scripts/station-programs.sh
. "$(dirname "$0")/../../scripts/station-programs.sh"

pids=()
cleanup() { for pid in "${pids[@]}" "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
new_display display_b || exit 1
display_settings "$work" A
restart_desktop B
DISPLAY=$display_b display_settings "$work" B

# The player's window for a video area of WxH between its bars (its frame, menu and bars added).
frame_w=${VQX_FRAMES_PLAYER_FRAME_W:-8} frame_h=${VQX_FRAMES_PLAYER_FRAME_H:-98}

resolution_of() {
    case "$1" in 640x480) echo 1 ;; 800x600) echo 2 ;; 1024x768) echo 3 ;; 720x480) echo 4 ;; 1280x720) echo 5 ;;
        1920x1080) echo 6 ;; *) echo 0 ;; esac
}

count_beside() {  # count_beside [--player=1]: the screen count while the shown window runs (its line)
    DISPLAY=$display_b station B "$VQX_WINE" "$counter" --resolution="$resolution" --seconds="$seconds" "$@" \
        > "$work/count.txt" 2>&1 || true
    grep '^screen' "$work/count.txt" || true
}

# row SIZE RATE SCALE HOST "steps line" "screen line": pictures a second at each step, from the two lines.
row() {
    awk -v size="$1" -v rate="$2" -v scale="$3" -v host="$4" -v steps="$5" -v screen="$6" '
        function field(line, name,    m) { return match(line, name "=[^ ]*") ? substr(line, RSTART + length(name) + 1, RLENGTH - length(name) - 1) : "" }
        function per(line, name,    n, t) { n = field(line, name); t = field(line, "seconds");
                                            return (n == "" || t + 0 <= 0) ? "-" : sprintf("%.1f", n / t) }
        BEGIN { area = field(screen, "area"); gap = field(screen, "largest-gap");
                printf "%-10s %4s %5s %-13s %-10s %8s %8s %8s %8s %8s %8s %6s\n", size, rate, scale, host,
                       area == "" ? "-" : area, per(steps, "received"), per(steps, "decoded"), per(steps, "counters"),
                       per(steps, "handed"), per(steps, "drawn"), per(screen, "pictures"), gap == "" ? "-" : gap }'
}
echo "pictures a second at each step (counters: distinct test-picture counters among the decoded ones);"
echo "screen: new pictures seen on the screen; gap: the largest wait for a new one on the screen, ms"
printf '%-10s %4s %5s %-13s %-10s %8s %8s %8s %8s %8s %8s %6s\n' size rate scale host area received decoded \
    counters handed drawn screen gap
for case in $cases; do
    size=${case%@*} rate=${case#*@}
    width=${size%x*} height=${size#*x}
    resolution=$(resolution_of "$size")
    decoding=
    rm -f "$work/stop"
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$station_exe" send --resolution="$resolution" --rate="$rate" --channel=0 \
        --seconds=3600 --stop="$(winpath "$work/stop")" > "$work/send.log" 2>&1 &
    sender=$!
    pids+=("$sender")
    sleep 2
    for scale in $scales; do
        w=$(awk -v a="$width" -v s="$scale" 'BEGIN { printf "%d", a * s }')
        h=$(awk -v a="$height" -v s="$scale" 'BEGIN { printf "%d", a * s }')
        # vqxPlayer: what it shows on the screen (no probes inside it).
        player_ini "$work/player.ini" 0 0 0 $((w + frame_w)) $((h + frame_h))
        DISPLAY=$display_b "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$player" "$(winpath "$work/player.ini")" \
            > "$work/player.log" 2>&1 &
        shown=$!
        line=$(count_beside --player=1)
        kill "$shown" 2>/dev/null || true
        wait "$shown" 2>/dev/null || true
        restart_desktop B > /dev/null 2>&1  # a killed server may list the objects it still held
        row "$size" "$rate" "$scale" vqxPlayer "" "$line"
        for loop in station player; do
            DISPLAY=$display_b station B "$VQX_WINE" "$steps" --resolution="$resolution" --width="$w" \
                --height="$h" --loop="$loop" --seconds=$((seconds + 6)) > "$work/show.txt" 2> "$work/show.err" &
            shown=$!
            line=$(count_beside)
            wait "$shown" || true
            row "$size" "$rate" "$scale" "$loop loop" "$(grep '^steps' "$work/show.txt" || true)" "$line"
            [ "$loop" = station ] && [ -z "$decoding" ] && decoding=$(grep '^  decoding' "$work/show.txt" || true)
        done
    done
    touch "$work/stop"
    wait "$sender" || true
    [ -z "$decoding" ] || echo "$size@$rate, station loop: $decoding"
done
