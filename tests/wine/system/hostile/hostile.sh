#!/usr/bin/env bash
# Hostile datagrams at a running player: station A streams the moving test picture with vqxRender.exe to
# group 0, station B shows it with vqxPlayer.exe, and station C sends datagrams that break every rule of the
# stream's format to B's address and to the group on the stream's port, and command datagrams of every
# length, checking each reply. The player must keep showing the real stream meanwhile and after.
#   hostile.sh BUILD_DIR SENDER_BUTTONS_EXE HOSTILE_EXE
set -uo pipefail
build=$1 buttons=$2 hostile=$3
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "hostile: not inside a wine-tests.sh run" >&2
    exit 77
fi
work=$(mktemp -d /tmp/vqx-hostile.XXXXXX)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../fault_stations.sh"
shots=${VQX_SCREENSHOT_DIR:-$work}
status=0
fail() { echo "hostile: $*" >&2; status=1; }

fault_stations_up A B || exit 1
sender_ini "$work/sender.ini"
player_ini "$work/player.ini" 660 0 1000 600
on B "$player" "$(winpath "$work/player.ini")" > "$work/player.log" 2>&1 &
receiver=$!
mkdir -p "$work/sender"
on A "$buttons" --render="$(winpath "$render")" --config="$(winpath "$work/sender.ini")" \
    --dir="$(winpath "$work/sender")" --actions= > "$work/sender.log" 2>&1 &
sender=$!
wait_for "$work/sender/sending" "$sender" 60 || fail "the sender does not send"
sleep 5
import -window root "$shots/hostile-before.png" 2>/dev/null
on C "$hostile" --unicast="$VQX_ADDR_B" --group="$stream_group" --port="$stream_port" --local="$VQX_ADDR_C" \
    > "$work/hostile.log" 2>&1 &
attacker=$!
sleep 2
import -window root "$shots/hostile-during.png" 2>/dev/null
wait_end "the hostile station" "$attacker" 60 || fail "the hostile station found faults"
cat "$work/hostile.log"
import -window root "$shots/hostile-after.png" 2>/dev/null

touch "$work/sender/close"
wait_end vqxRender "$sender" 30 || fail "the sender's driver found faults"
cat "$work/sender.log"
kill "$receiver" 2>/dev/null
wait "$receiver" 2>/dev/null
fault_stations_down
exit "$status"
