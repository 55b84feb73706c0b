#!/usr/bin/env bash
# Inside a wine-tests.sh run: one soak of the system at one picture size.
#   soak-stations.sh BUILD_DIR MINUTES WIDTHxHEIGHT
# Station A paints the moving test picture at the size (over the top-left of the run's display) and runs
# vqxRender.exe unattended from a configuration file, capturing that window and sending it to group 0;
# stations B and C run vqxPlayer.exe, each on a display of its own (Wine reads a captured window from the
# screen, so no player may lie over the picture). A probe on each station samples every 10 s the memory and
# handles of its processes and, on B and C, what the player shows; this script samples the resident memory
# and open file descriptors of the four Wine processes from /proc. Prints the figures' table at the end.
set -euo pipefail
build=$1 minutes=$2 size=$3
case "$size" in
    1920x1080) resolution=6 fps=10 ;;
    1280x720) resolution=5 fps=24 ;;
    *) echo "soak: sizes are 1920x1080 and 1280x720" >&2; exit 2 ;;
esac
width=${size%x*} height=${size#*x}
seconds=$((minutes * 60)) every=10
render="$build/vqxRender/bin/vqxRender.exe"
player="$build/vqxPlayer/vqxPlayer.exe"
painter="$build/tests/wine/funclib/vqx_e2e_station.exe"
probe="$build/bench/system/vqx_soak_probe.exe"
work="$VQX_RUN_DIR/soak"
mkdir -p "$work"
# shellcheck source=../../scripts/station-programs.sh
. "$(dirname "$0")/../../scripts/station-programs.sh"

# A display of its own for each player station.
pids=()
cleanup() {
    for pid in "${pids[@]}" "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
new_display display_b || exit 1
new_display display_c || exit 1

# A station's desktop process lives on the display of its first program (the harness's, when it set the
# station up): B's and C's wineservers start again, so that their desktops start on their own displays.
display_settings "$work" A
restart_desktop B C
DISPLAY=$display_b display_settings "$work" B
DISPLAY=$display_c display_settings "$work" C

sender_ini "$work/sender.ini" 0 "$VQX_ADDR_A" "$(station_nic A "$VQX_ADDR_A")" "$VQX_ADDR_B" "$fps" "$width" "$height"
player_ini "$work/player.ini" 0 0 0 1920 1200

# Each program is started without a shell function between, so that $! is the Wine process itself.
painted=0
paint_picture A "$work/picture" "$work/picture.log" --resolution=$resolution --left=0 --top=0 \
    --seconds=$((seconds + 300)) || painted=1
picture=$picture_pid
pids+=("$picture")
[ "$painted" -eq 0 ] || { echo "soak: no test picture on station A" >&2; exit 1; }
DISPLAY=$display_b "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$player" "$(winpath "$work/player.ini")" > "$work/player-b.log" 2>&1 &
player_b=$!
DISPLAY=$display_c "$VQX_STATION_SCRIPT" C "$VQX_WINE" "$player" "$(winpath "$work/player.ini")" > "$work/player-c.log" 2>&1 &
player_c=$!
"$VQX_STATION_SCRIPT" A "$VQX_WINE" "$render" "$(winpath "$work/sender.ini")" > "$work/sender.log" 2>&1 &
sender=$!
pids+=("$player_b" "$player_c" "$sender")
# Wine shows the sender's dialog again over the picture: kept aside from the start.
station A "$VQX_WINE" "$probe" --seconds=$((seconds + 120)) --aside=0,1090 > /dev/null 2>&1 &
pids+=($!)

# The players' probes wait for the video window themselves; station A's starts once they sample.
DISPLAY=$display_b station B "$VQX_WINE" "$probe" --seconds=$seconds --every=$every --names=vqxPlayer.exe \
    --resolution=$resolution > "$work/probe-b.txt" 2> "$work/probe-b.err" &
probe_b=$!
DISPLAY=$display_c station C "$VQX_WINE" "$probe" --seconds=$seconds --every=$every --names=vqxPlayer.exe \
    --resolution=$resolution > "$work/probe-c.txt" 2> "$work/probe-c.err" &
probe_c=$!

# /proc of the Wine processes: resident memory and open descriptors, every 10 s while the probes run,
# from the players' first sample on (once they show the stream).
for _ in $(seq 600); do [ -s "$work/probe-b.txt" ] && break; sleep 0.1; done
station A "$VQX_WINE" "$probe" --seconds=$seconds --every=$every --names=vqxRender.exe,vqx_e2e_station.exe --aside=0,1090 \
    > "$work/probe-a.txt" 2> "$work/probe-a.err" &
probe_a=$!
started=$(date +%s)
: > "$work/proc.txt"
while kill -0 "$probe_b" 2>/dev/null || kill -0 "$probe_c" 2>/dev/null || kill -0 "$probe_a" 2>/dev/null; do
    now=$(( $(date +%s) - started ))
    for entry in "painter:$picture" "vqxRender:$sender" "player-B:$player_b" "player-C:$player_c"; do
        name=${entry%%:*} pid=${entry#*:}
        rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo gone)
        fds=$( (ls "/proc/$pid/fd" 2>/dev/null || true) | wc -l)
        threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        cpu=$(awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo 0)
        echo "proc $now $name $pid rss=${rss:-gone} fds=$fds threads=$threads cpu=$cpu" >> "$work/proc.txt"
    done
    if [ "$now" -ge 20 ] && [ ! -e "$work/shots" ]; then  # what each display shows, once the stream runs
        touch "$work/shots"
        for d in "A:$DISPLAY" "B:$display_b" "C:$display_c"; do
            import -display "${d#*:}" -window root "$work/display-${d%%:*}.png" 2>/dev/null || true
        done
    fi
    sleep "$every"
done
wait "$probe_a" "$probe_b" "$probe_c" || true
out=${VQX_SOAK_OUT:-$work}
mkdir -p "$out"
cp "$work"/probe-*.txt "$work"/*.log "$work/proc.txt" "$work"/display-*.png "$out/" 2>/dev/null || true
sed 's/^/sender: /' "$work/sender.log" | tail -5 >&2
cat "$work"/probe-*.err >&2

echo "== soak: $size at $fps frames/s, $minutes min, two players (station A sends; B and C show)"
echo "-- the Wine processes from /proc (resident memory kB, open descriptors, threads): first and last sample"
awk '{ key = $3; split($5, r, "="); split($6, f, "="); split($7, t, "=");
       if (!(key in first)) { first[key] = r[2] " kB, " f[2] " fds, " t[2] " threads"; order[++n] = key }
       last[key] = r[2] " kB, " f[2] " fds, " t[2] " threads"; at[key] = $2 }
     END { for (i = 1; i <= n; ++i) printf "  %-10s first %-34s last %-34s (at %s s)\n", order[i], first[order[i]], last[order[i]], at[order[i]] }' \
    "$work/proc.txt"
echo "-- CPU time (user + system, from /proc) per frame: sent frames from the sender's rate, shown ones at B"
hz=$(getconf CLK_TCK)
rate=$(sed -n 's/^sender .*(\([0-9.]*\)\[fps\]).*/\1/p' "$work/probe-a.txt" | awk '{ s += $1; n++ } END { printf "%.2f", n ? s / n : 0 }')
awk -v hz="$hz" -v rate="$rate" '{ split($8, c, "="); if (!($3 in t0)) { t0[$3] = $2; c0[$3] = c[2]; order[++n] = $3 } t1[$3] = $2; c1[$3] = c[2] }
     END { printf "  mean sending rate %s frames/s (the dialog title)\n", rate;
           for (i = 1; i <= n; ++i) { k = order[i]; span = t1[k] - t0[k]; if (span <= 0 || rate <= 0) continue;
               printf "  %-10s %.1f %% of one core, %.2f ms per sent frame\n", k, 100 * (c1[k] - c0[k]) / hz / span,
                      1000 * (c1[k] - c0[k]) / hz / (span * rate) } }' "$work/proc.txt"
echo "-- Windows view (GetProcessHandleCount; handles in the system handle table; working set and private kB)"
for s in a b c; do
    awk -v st="${s^^}" '$1 == "process" { key = st " " $3 " " $4;
        v = $5 " " $6 " " $7 " " $8; gsub(/handles=|table=|workingset=|private=/, "", v); split(v, x, " ");
        line = sprintf("handles %s, table %s, ws %s kB, private %s kB", x[1], x[2], x[3], x[4]);
        if (!(key in first)) { first[key] = line; order[++n] = key } last[key] = line; at[key] = $2 }
      END { for (i = 1; i <= n; ++i) printf "  %-26s first %s\n  %-26s last  %s (at %s s)\n", order[i], first[order[i]], "", last[order[i]], at[order[i]] }' \
        "$work/probe-$s.txt"
done
echo "-- what the players show"
for s in b c; do
    { grep '^shown' "$work/probe-$s.txt" || true; } | sed -n '1p;$p' | sed "s/^/  station ${s^^}: /"
    { grep '^summary' "$work/probe-$s.txt" || echo "summary: none"; } | sed "s/^summary/  station ${s^^}: summary/"
done
