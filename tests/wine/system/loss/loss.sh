#!/usr/bin/env bash
# Loss on the wire: station A streams the moving test picture with vqxRender.exe to group 0 and station B
# shows it with vqxPlayer.exe. For some seconds an nftables rule in B's namespace drops a random share of
# the stream's datagrams (1 %, then 5 %): the player must keep running and showing new pictures, and once
# the rule is gone show a whole picture again within one key-frame interval (plus the live delay). The
# rule's counters tell the share it dropped.
#   loss.sh BUILD_DIR SENDER_BUTTONS_EXE
set -uo pipefail
name=loss build=$1 buttons=$2
. "$(dirname "$0")/../fault_stations.sh"
trap 'ip netns exec "$VQX_NETNS_B" nft delete table ip vqx_loss 2>/dev/null; rm -rf "$work"' EXIT
lossy_watch=4  # seconds of the watch under loss, after the watcher's live and rate checks
nft_b() { ip netns exec "$VQX_NETNS_B" nft "$@"; }

# drop PERCENT: the rule in station B, with a counter of all the stream's datagrams before it.
drop() {
    nft_b -f - <<NFT
table ip vqx_loss {
    chain input {
        type filter hook input priority 0; policy accept;
        udp dport $stream_port counter
        udp dport $stream_port numgen random mod 100 < $1 counter drop
    }
}
NFT
}

# The counters of the two rules: "SEEN DROPPED".
counted() {
    nft_b list table ip vqx_loss | grep -o 'counter packets [0-9]*' | awk '{printf "%s ", $3}'
}

fault_stations_up A B || exit 1
start_player B 660 0 1000 600
start_sender "" && wait_sending || { fault_stations_down; exit 1; }
check B > "$work/whole.log" 2>&1 || fail "the player does not show the stream whole before the loss"
cat "$work/whole.log"

for percent in 1 5; do
    drop "$percent" || { fail "no nftables rule"; break; }
    # Under loss: a live picture with a readable counter (any PSNR) and new pictures all the time: at least 2 a
    # second, and none later than a key-frame interval and the live delay after the last (a damaged picture
    # stays until the next key frame, and its bar code may read as any counter).
    check B --least-psnr=0 --other-fault=0 --least-rate=2 --stall=$((key_interval_ms + live_ms)) --watch=$lossy_watch --shot="$(winpath "$shots/loss-$percent.png")" \
        > "$work/lossy-$percent.log" 2>&1 || fail "at $percent %: the player does not keep showing new pictures"
    sed "s/^/at $percent %: /" "$work/lossy-$percent.log"
    # The damaged picture stays until a whole one comes.
    check B --since="$(winpath "$work/healed-$percent")" --within=$((key_interval_ms + live_ms)) --other-fault=0 \
        > "$work/healed-$percent.log" 2>&1 &
    healed=$!
    sleep 2  # the watcher waits for the time the loss ends
    read -r seen dropped < <(counted)
    nft_b delete table ip vqx_loss
    stamp "$work/healed-$percent"
    awk -v p="$percent" -v s="$seen" -v d="$dropped" 'BEGIN {
        printf "loss: at %d %%: %d of %d stream datagrams dropped (%.2f %%)\n", p, d, s, s ? 100 * d / s : 0 }'
    [ "${dropped:-0}" -gt 0 ] || fail "the rule at $percent % dropped nothing"
    wait "$healed" || fail "after $percent %: the picture is not whole again in time"
    sed "s/^/after $percent %: /" "$work/healed-$percent.log"
done

check B --close=1 > "$work/close.log" 2>&1 || fail "the player does not end well"
cat "$work/close.log"
fault_stations_down
exit "$status"
