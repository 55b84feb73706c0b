# Stations of a wine-tests.sh run, sourced by wine-tests.sh, lan-stations.sh, station.sh and station-programs.sh.
# A station is a network namespace named $VQX_RUN plus its name in lower case, with its own Wine prefix
# ($VQX_RUN_DIR/prefix-NAME) and a wineserver started inside the namespace. Stations with an address hang
# on the run's LAN: a bridge in a namespace of its own ($VQX_RUN + "lan"), one veth pair per station.
# Expects VQX_RUN, VQX_RUN_DIR, VQX_WINE and VQX_PREFIX_TEMPLATE; VQX_FILTER_LIST names the filter
# libraries to register (one path a line), when it exists.

station_netns() { printf '%s%s' "$VQX_RUN" "${1,,}"; }

# winpath PATH: the Wine path of a path of this machine.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# station_line NAME: sets station_line to the command words that run what follows them as station NAME.
station_line() {
    station_line=(ip netns exec "$(station_netns "$1")" env WINEPREFIX="$VQX_RUN_DIR/prefix-$1")
}

in_station() {  # in_station NAME command...
    local station_line
    station_line "$1"
    "${station_line[@]}" "${@:2}"
}

lan_up() {
    local lan
    lan=$(station_netns lan)
    ip netns add "$lan"
    ip -n "$lan" link add lan type bridge
    # Flooded to every port: each station's own membership decides what it takes in.
    ip -n "$lan" link set lan type bridge mcast_snooping 0
    ip -n "$lan" link set lan up
}

# network_up NAME [ADDRESS]: the namespace; on the LAN with ADDRESS/24 when given, else loopback only.
network_up() {
    local s=$1 address=${2:-} ns dev
    ns=$(station_netns "$s")
    ip netns add "$ns"
    ip -n "$ns" link set lo up
    ip -n "$ns" link set lo multicast on
    if [ -z "$address" ]; then
        ip -n "$ns" route add 224.0.0.0/4 dev lo
        return
    fi
    dev="${VQX_RUN}v${s,,}"
    ip link add "$dev" type veth peer name "${VQX_RUN}p${s,,}"
    ip link set "${VQX_RUN}p${s,,}" netns "$(station_netns lan)"
    ip -n "$(station_netns lan)" link set "${VQX_RUN}p${s,,}" master lan up
    ip link set "$dev" netns "$ns"
    ip -n "$ns" addr add "$address/24" dev "$dev"
    ip -n "$ns" link set "$dev" up
    ip -n "$ns" link set "$dev" multicast on
    ip -n "$ns" route add 224.0.0.0/4 dev "$dev"
}

# wine_up NAME: the station's prefix, a copy of the template, and its wineserver inside its namespace,
# with the filter libraries registered.
wine_up() {
    local s=$1 library
    cp -a "$VQX_PREFIX_TEMPLATE" "$VQX_RUN_DIR/prefix-$s"
    # Wine's own fonts (Marlett draws the caption buttons) lie in no folder that this Wine searches.
    cp /usr/share/wine/fonts/*.ttf "$VQX_RUN_DIR/prefix-$s/drive_c/windows/Fonts/" 2>/dev/null || true
    in_station "$s" wineserver -p
    in_station "$s" "$VQX_WINE" wineboot >/dev/null 2>&1
    local pid ours=
    for pid in $(pgrep wineserver); do
        [ "$(ip netns identify "$pid" 2>/dev/null)" = "$(station_netns "$s")" ] && ours=1
    done
    [ -n "$ours" ] || { echo "stations: no wineserver inside station $s's namespace" >&2; return 1; }
    [ -f "${VQX_FILTER_LIST:-}" ] || return 0
    while IFS= read -r library; do
        [ -n "$library" ] || continue
        in_station "$s" "$VQX_WINE" regsvr32 /s "$(winpath "$library")" ||
            { echo "stations: regsvr32 $library failed in station $s" >&2; return 1; }
    done < "$VQX_FILTER_LIST"
}

# stations_up NAME[=ADDRESS]...: the stations, their prefixes made side by side.
stations_up() {
    local spec pids=() status=0
    for spec in "$@"; do
        if [[ $spec == *=* ]]; then network_up "${spec%%=*}" "${spec#*=}"; else network_up "$spec"; fi
    done
    for spec in "$@"; do
        wine_up "${spec%%=*}" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    return "$status"
}

# stations_down NAME...: their programs and wineservers ended, prefixes and namespaces removed.
stations_down() {
    local s ns
    for s in "$@"; do
        [ -d "$VQX_RUN_DIR/prefix-$s" ] && WINEPREFIX="$VQX_RUN_DIR/prefix-$s" wineserver -k 2>/dev/null
        ns=$(station_netns "$s")
        ip netns pids "$ns" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "$ns" 2>/dev/null
        rm -rf "$VQX_RUN_DIR/prefix-$s"
    done
    # The kernel takes the veth pairs down after the namespaces: a station added again at once under the
    # same name would find its pair's names still taken.
    for s in "$@"; do
        for _ in $(seq 50); do
            ip -n "$(station_netns lan)" link show "${VQX_RUN}p${s,,}" >/dev/null 2>&1 || break
            sleep 0.1
        done
    done
    return 0
}

# Ends everything of the run: every wineserver, then every namespace (the LAN's too).
run_down() {
    local prefix ns
    for prefix in "$VQX_RUN_DIR"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    done
    for ns in $(ip netns list 2>/dev/null | awk -v run="$VQX_RUN" 'index($1, run) == 1 {print $1}'); do
        ip netns pids "$ns" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "$ns" 2>/dev/null
    done
    return 0
}
