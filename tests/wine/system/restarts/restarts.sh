#!/usr/bin/env bash
# A late sender and a restarted one: players on stations B and C run vqxPlayer.exe long before station A
# starts vqxRender.exe unattended; they must show the stream as soon as it comes. Then the sender is stopped
# with its Stop button and started again with its Start button: the players must show the new stream within
# one key-frame interval of the click, plus the live delay.
#   restarts.sh BUILD_DIR SENDER_BUTTONS_EXE
set -uo pipefail
build=$1 buttons=$2
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "restarts: not inside a wine-tests.sh run" >&2
    exit 77
fi
work=$(mktemp -d /tmp/vqx-restarts.XXXXXX)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../fault_stations.sh"
shots=${VQX_SCREENSHOT_DIR:-$work}
players_first=15  # seconds the players wait before the sender starts
status=0
fail() { echo "restarts: $*" >&2; status=1; }

# ask N: asks the sender's driver for its N-th action and waits until it is done.
ask() {
    touch "$work/sender/ask$1"
    wait_for "$work/sender/done$1" "$sender" 20 || { fail "the sender's action $1 was not done"; return 1; }
}

fault_stations_up A B C || exit 1
sender_ini "$work/sender.ini"
player_ini "$work/player-b.ini" 660 0 1000 600
player_ini "$work/player-c.ini" 660 600 1000 600
on B "$player" "$(winpath "$work/player-b.ini")" > "$work/player-b.log" 2>&1 &
receiver_b=$!
on C "$player" "$(winpath "$work/player-c.ini")" > "$work/player-c.log" 2>&1 &
receiver_c=$!
sleep "$players_first"
import -window root "$shots/restarts-waiting.png" 2>/dev/null

mkdir -p "$work/sender"
on A "$buttons" --render="$(winpath "$render")" --config="$(winpath "$work/sender.ini")" \
    --dir="$(winpath "$work/sender")" --actions=stop,start --shot="$(winpath "$shots/restarts-sender.png")" \
    > "$work/sender.log" 2>&1 &
sender=$!
wait_for "$work/sender/sending" "$sender" 60 || fail "the sender does not send"
sleep 3
import -window root "$shots/restarts-late-start.png" 2>/dev/null

ask 1 && sleep 2
import -window root "$shots/restarts-stopped.png" 2>/dev/null
ask 2 && sleep 3
import -window root "$shots/restarts-restarted.png" 2>/dev/null

touch "$work/sender/close"
wait_end vqxRender "$sender" 30 || fail "the sender's driver found faults"
cat "$work/sender.log"
kill "$receiver_b" "$receiver_c" 2>/dev/null
wait "$receiver_b" "$receiver_c" 2>/dev/null
fault_stations_down
exit "$status"
