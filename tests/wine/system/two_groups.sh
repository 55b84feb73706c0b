#!/usr/bin/env bash
# Two senders on groups 0 and 5: station A paints its test picture with counter offset 0 and sends it to
# group 0, station B paints its own with offset 0x800000 and sends it to group 5 (vqxRender on each); four
# player stations added to the LAN, two of each group (Q1, Q3: group 0; Q2, Q4: group 5), each check that
# their player shows the live picture of their own group's sender (PSNR at least 25 dB) and never the
# other group's. A screenshot shows the layout.
#   two_groups.sh BUILD_DIR
set -uo pipefail
BUILD_DIR=$1
. "$(dirname "$0")/system_run.sh"
offset5=$((0x800000))
added=(Q1 Q2 Q3 Q4)

add_stations Q1=198.18.0.21 Q2=198.18.0.22 Q3=198.18.0.23 Q4=198.18.0.24 &
adding=$!
display_settings "$work" A B
start_sender A "$VQX_ADDR_A" 0 0 0 620
start_sender B "$VQX_ADDR_B" 5 "$offset5" 1280 720
wait "$adding" || { echo "two_groups: the player stations were not added" >&2; status=1; finish A B; }
start_player Q1 0 0 0 --watch=4 --stall=1000 --close=1
start_player Q2 5 1 "$offset5" --watch=4 --stall=1000 --close=1
start_player Q3 0 2 0 --watch=4 --stall=1000 --close=1
start_player Q4 5 3 "$offset5" --watch=4 --stall=1000 --close=1
screenshot two-groups Q1 Q2 Q3 Q4
wait_players Q1 Q2 Q3 Q4
finish A B
