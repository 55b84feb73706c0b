#!/usr/bin/env bash
# Station A sends test frames through vqxDataSend; station B receives them with vqxDataRecv; first to a
# multicast group, then unicast to B's address. Each station program checks what it saw. Then station A sends to
# one destination of each kind of first octet, and a native watcher in station B tells on the wire which socket
# sent them: the multicast sender leaves through the local interface it was given, with time to live 1; the
# unicast socket goes where the routes send it; a refused group sends nothing.
#   two_stations.sh STATION_EXE
set -uo pipefail
exe=$1
. "$(dirname "$0")/../../../scripts/station-programs.sh"
need_stations two_stations
work=$(mktemp -d /tmp/vqx-two-stations.XXXXXX)
trap 'rm -rf "$work"' EXIT

run_case() {  # run_case NAME DEST GROUP MULTICAST PORT
    local name=$1 dest=$2 group=$3 multicast=$4 port=$5
    local ready="$work/$name.ready" stop="$work/$name.stop"
    "$VQX_STATION_SCRIPT" B "$VQX_WINE" "$exe" --role=recv --group="$group" --multicast="$multicast" \
        --port="$port" --fps=25 --frames=50 --ready="$(winpath "$ready")" --stop="$(winpath "$stop")" &
    local receiver=$!
    for _ in $(seq 200); do [ -e "$ready" ] && break; sleep 0.1; done
    [ -e "$ready" ] || { echo "two_stations: $name: the receiver did not start" >&2; touch "$stop"; wait "$receiver"; return 1; }
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$exe" --role=send --dest="$dest" --local="$VQX_ADDR_A" --port="$port" \
        --fps=25 --frames=50 --peer="$VQX_ADDR_B"
    local sent=$?
    sleep 2.5
    touch "$stop"
    wait "$receiver"
    local received=$?
    echo "two_stations: $name: sender $sent, receiver $received"
    [ "$sent" -eq 0 ] && [ "$received" -eq 0 ]
}

# Targets DEST@LOCAL and what station B sees of each ("none", or the fields its line must hold).
targets_case() {
    local base=20540 a=$VQX_ADDR_A
    local -a targets=() expect=()
    add() { targets+=("$1"); expect+=("$2"); }
    add "239.192.19.120@$a" "ttl=1 from=$a to=239.192.19.120 via=local"
    add "239.192.19.121@127.0.0.1" none  # the multicast sender's interface is loopback
    for group in 224.0.1.200 232.1.2.3 233.1.2.3; do add "$group@$a" none; done
    for octet in 225 226 227 228 229 230 231 234 235 236 237 238; do
        add "$octet.1.2.3@127.0.0.1" "from=$a to=$octet.1.2.3 via=local"  # a unicast socket ignores the interface
    done
    add "$VQX_ADDR_B@127.0.0.1" "from=$a to=$VQX_ADDR_B via=local"
    local groups
    groups=$(printf '%s\n' "${targets[@]}" | cut -d@ -f1 | grep -v "^$VQX_ADDR_B\$" | paste -sd,)
    local watch="$work/wire_watch" ready="$work/targets.ready" stop="$work/targets.stop" seen="$work/targets.seen"
    "$(command -v cc || command -v clang)" -O1 -o "$watch" "$(dirname "$0")/wire_watch.c" || { echo "two_stations: targets: no watcher" >&2; return 1; }
    "$VQX_STATION_SCRIPT" B "$watch" "$VQX_ADDR_B" "$groups" "$base" "${#targets[@]}" "$ready" "$stop" > "$seen" &
    local watcher=$!
    for _ in $(seq 50); do [ -e "$ready" ] && break; sleep 0.1; done
    [ -e "$ready" ] || { echo "two_stations: targets: the watcher did not start" >&2; wait "$watcher"; return 1; }
    local targets_list
    targets_list=$(IFS=,; echo "${targets[*]}")
    "$VQX_STATION_SCRIPT" A "$VQX_WINE" "$exe" --role=targets --targets="$targets_list" --port="$base"
    local sent=$?
    sleep 0.5
    touch "$stop"
    wait "$watcher"
    local faults=0 i line
    for i in "${!targets[@]}"; do
        line=$(grep "^port=$((base + i)) " "$seen")
        if [ "${expect[$i]}" = none ]; then
            [[ "$line" == *" datagrams=0 "* ]] && continue
        else
            local ok=1 field
            [[ "$line" == *" datagrams=0 "* ]] && ok=0
            for field in ${expect[$i]}; do [[ " $line " == *" $field "* ]] || ok=0; done
            [ "$ok" -eq 1 ] && continue
        fi
        echo "two_stations: targets: ${targets[$i]}: expected ${expect[$i]}, saw: $line" >&2
        faults=$((faults + 1))
    done
    echo "two_stations: targets: sender $sent, $faults wrong of ${#targets[@]}"
    [ "$sent" -eq 0 ] && [ "$faults" -eq 0 ]
}

status=0
run_case multicast 239.192.19.104 239.192.19.104 1 20530 || status=1
run_case unicast "$VQX_ADDR_B" 0.0.0.0 0 20531 || status=1
targets_case || status=1
exit "$status"
