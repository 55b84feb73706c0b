#!/usr/bin/env bash
# A late sender and a restarted one: players on stations B and C run vqxPlayer.exe long before station A
# starts vqxRender.exe unattended; they must show the stream as soon as it comes. Then the sender is stopped
# with its Stop button and started again with its Start button: the players must show the new stream within
# one key-frame interval of the click, plus the live delay.
#   restarts.sh BUILD_DIR SENDER_BUTTONS_EXE
set -uo pipefail
name=restarts build=$1 buttons=$2
. "$(dirname "$0")/../fault_stations.sh"
players_first=15  # seconds the players wait before the sender starts
# A late player joins a running stream: it probes, builds and runs its graph, then waits for a key frame.
join_ms=2000

# watch_players NAME OPTIONS...: the watcher beside each player, in the background; `wait_players` waits.
watchers=()
watch_players() {
    local s
    for s in B C; do
        check "$s" "${@:2}" > "$work/$1-$s.log" 2>&1 &
        watchers+=("$1-$s:$!")
    done
}
wait_players() {
    local w
    for w in "${watchers[@]}"; do
        wait "${w##*:}" || fail "${w%%:*}: the player's watcher found faults"
        cat "$work/${w%%:*}.log"
    done
    watchers=()
}

fault_stations_up A B C || exit 1
start_player B 660 0 1000 600
start_player C 660 600 1000 600
sleep "$players_first"
import -window root "$shots/restarts-waiting.png" 2>/dev/null

# The players wait for the time the sender is seen sending (its driver writes it) and must show it then.
start_sender stop,start "$shots/restarts-sender.png" || { fault_stations_down; exit 1; }
watch_players late --since="$(winpath "$work/sender/sending")" --within=$((join_ms + key_interval_ms + live_ms))
wait_sending
wait_players
import -window root "$shots/restarts-late-start.png" 2>/dev/null

touch "$work/sender/ask1"
wait_for "$work/sender/done1" "$sender_pid" 20 || fail "the sender did not stop"
sleep 2
import -window root "$shots/restarts-stopped.png" 2>/dev/null
watch_players restart --since="$(winpath "$work/restart")" --within=$((key_interval_ms + live_ms)) --close=1 \
    --shot="$(winpath "$shots/restarts-player.png")"
sleep 2  # the watchers wait for the time of the click
stamp "$work/restart"
touch "$work/sender/ask2"
wait_for "$work/sender/done2" "$sender_pid" 20 || fail "the sender did not start again"
import -window root "$shots/restarts-restarted.png" 2>/dev/null
wait_players
fault_stations_down
exit "$status"
