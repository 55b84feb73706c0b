#!/usr/bin/env bash
# Hostile datagrams at a running player: station A streams the moving test picture with vqxRender.exe to
# group 0, station B shows it with vqxPlayer.exe, and station C sends datagrams that break every rule of the
# stream's format to B's address and to the group on the stream's port, and command datagrams of every
# length, checking each reply (hostile_datagrams.cpp). The player must keep showing the real stream whole
# meanwhile and after.
#   hostile.sh BUILD_DIR SENDER_BUTTONS_EXE HOSTILE_EXE
set -uo pipefail
name=hostile build=$1 buttons=$2 hostile=$3
. "$(dirname "$0")/../fault_stations.sh"
attack_watch=6  # seconds of the watch under attack, after the watcher's live and rate checks

fault_stations_up A B || exit 1
start_player B 660 0 1000 600
start_sender "" && wait_sending || { fault_stations_down; exit 1; }
check B > "$work/before.log" 2>&1 || fail "the player does not show the stream whole before the attack"
cat "$work/before.log"

on C "$hostile" --unicast="$VQX_ADDR_B" --group="$stream_group" --port="$stream_port" --local="$VQX_ADDR_C" \
    > "$work/hostile.log" 2>&1 &
attacker=$!
# Under attack: live and whole pictures (PSNR at least 25 dB, never two readings in a row below), new ones
# all the time.
check B --watch=$attack_watch --watch-psnr=25 --shot="$(winpath "$shots/hostile-player.png")" \
    > "$work/during.log" 2>&1 || fail "the player does not keep showing the real stream under attack"
sed "s/^/under attack: /" "$work/during.log"
wait_end "the hostile station" "$attacker" 60 || fail "the hostile station found faults"
cat "$work/hostile.log"
check B --close=1 > "$work/after.log" 2>&1 || fail "the player does not show the stream whole after the attack"
sed "s/^/after the attack: /" "$work/after.log"
fault_stations_down
exit "$status"
