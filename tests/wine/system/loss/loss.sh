#!/usr/bin/env bash
# Loss on the wire: station A streams the moving test picture with vqxRender.exe to group 0 and station B
# shows it with vqxPlayer.exe. For some seconds an nftables rule in B's namespace drops a random share of
# the stream's datagrams (1 %, then 5 %): the player must keep running and showing new pictures, and once
# the rule is gone show a whole picture again within one key-frame interval. The rule's counters tell the
# share it dropped.
#   loss.sh BUILD_DIR SENDER_BUTTONS_EXE
set -uo pipefail
build=$1 buttons=$2
if [ -z "${VQX_STATION_SCRIPT:-}" ]; then
    echo "loss: not inside a wine-tests.sh run" >&2
    exit 77
fi
work=$(mktemp -d /tmp/vqx-loss.XXXXXX)
trap 'ip netns exec "$VQX_NETNS_B" nft delete table ip vqx_loss 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../fault_stations.sh"
shots=${VQX_SCREENSHOT_DIR:-$work}
lossy_seconds=5
status=0
fail() { echo "loss: $*" >&2; status=1; }
nft_b() { ip netns exec "$VQX_NETNS_B" nft "$@"; }

# drop PERCENT: the rule in station B, with a counter of the stream's datagrams before it.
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
sender_ini "$work/sender.ini"
player_ini "$work/player.ini" 660 0 1000 600
on B "$player" "$(winpath "$work/player.ini")" > "$work/player.log" 2>&1 &
receiver=$!
mkdir -p "$work/sender"
on A "$buttons" --render="$(winpath "$render")" --config="$(winpath "$work/sender.ini")" \
    --dir="$(winpath "$work/sender")" --actions= > "$work/sender.log" 2>&1 &
sender=$!
wait_for "$work/sender/sending" "$sender" 60 || fail "the sender does not send"
sleep 4

for percent in 1 5; do
    drop "$percent" || { fail "no nftables rule"; break; }
    sleep 2
    import -window root "$shots/loss-$percent.png" 2>/dev/null
    sleep $((lossy_seconds - 2))
    read -r seen dropped < <(counted)
    nft_b delete table ip vqx_loss
    awk -v p="$percent" -v s="$seen" -v d="$dropped" 'BEGIN {
        printf "loss: at %d %%: %d of %d stream datagrams dropped (%.2f %%)\n", p, d, s, s ? 100 * d / s : 0 }'
    [ "${dropped:-0}" -gt 0 ] || fail "the rule at $percent % dropped nothing"
    sleep 3
    import -window root "$shots/loss-$percent-after.png" 2>/dev/null
done

touch "$work/sender/close"
wait_end vqxRender "$sender" 30 || fail "the sender's driver found faults"
cat "$work/sender.log"
kill "$receiver" 2>/dev/null
wait "$receiver" 2>/dev/null
fault_stations_down
exit "$status"
