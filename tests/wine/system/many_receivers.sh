#!/usr/bin/env bash
# One sender, many receivers: station A shows the moving test picture and vqxRender sends it to group 0;
# eight player stations added to the LAN (P1 to P8) each run vqxPlayer of group 0 and the player watcher,
# which checks that its player shows the live picture (PSNR at least 25 dB), its rate and delay, and that
# it keeps showing new pictures. Prints each station's figures; a screenshot shows the eight players.
#   many_receivers.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$1
. "$(dirname "$0")/system_run.sh"
players=(P1 P2 P3 P4 P5 P6 P7 P8)
added=("${players[@]}")

add_stations P1=198.18.0.11 P2=198.18.0.12 P3=198.18.0.13 P4=198.18.0.14 P5=198.18.0.15 P6=198.18.0.16 \
    P7=198.18.0.17 P8=198.18.0.18 &
adding=$!
display_settings "$work" A
start_sender A "$VQX_ADDR_A" 0 0 0 620
wait "$adding" || { echo "many_receivers: the player stations were not added" >&2; status=1; finish A; }
for i in "${!players[@]}"; do
    start_player "${players[$i]}" 0 "$i" 0 --watch=4 --stall=1000 --close=1
done
screenshot eight-players "${players[@]}"
wait_players "${players[@]}"
finish A
