#!/usr/bin/env bash
# Runs the Windows tests of a build tree under Wine, on private networks that never leave this machine.
#
#   scripts/wine-tests.sh BUILD_DIR [ctest arguments...]
#   scripts/wine-tests.sh BUILD_DIR --run COMMAND...   (runs COMMAND in station S instead of CTest)
#
# Sets up, under names unique to this run:
#   - station S: a network namespace with only loopback (multicast on, 224.0.0.0/4 routed to lo);
#   - stations A and B: two namespaces joined by a veth pair (198.18.0.1 and 198.18.0.2, a benchmark-test
#     range that exists only inside them), each with a multicast route on its veth end;
#   - a Wine prefix and a wineserver started inside each namespace (Wine's sockets belong to the wineserver);
#   - one Xvfb display for programs with windows.
# Registers the filter libraries listed in BUILD_DIR/vqx-filters.txt in every prefix, then runs CTest inside
# station S. Tests that need two stations run their programs with scripts/station.sh A|B ... .
# Everything is removed afterwards, also when a test fails or hangs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift

cache_root=${VQX_CACHE:-/var/cache/vqx-build}
run=vqx$$
work=$(mktemp -d "/tmp/$run.XXXXXX")
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine_loader=/usr/lib/wine/wine64
[ -x "$wine_loader" ] || wine_loader=wine

stations=(S A B)
declare -A netns=([S]=${run}s [A]=${run}a [B]=${run}b)
xvfb_pid=

cleanup() {
    set +e
    for s in "${stations[@]}"; do
        if [ -d "$work/prefix-$s" ]; then
            WINEPREFIX="$work/prefix-$s" wineserver -k 2>/dev/null
        fi
    done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for s in "${stations[@]}"; do
        ip netns pids "${netns[$s]}" 2>/dev/null | xargs -r kill -9 2>/dev/null
        ip netns del "${netns[$s]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- networks ---------------------------------------------------------------------------------
for s in "${stations[@]}"; do
    ip netns add "${netns[$s]}"
    ip -n "${netns[$s]}" link set lo up
    ip -n "${netns[$s]}" link set lo multicast on
done
ip -n "${netns[S]}" route add 224.0.0.0/4 dev lo
ip link add "${run}va" type veth peer name "${run}vb"
declare -A station_addr=([A]=198.18.0.1 [B]=198.18.0.2)
for s in A B; do
    dev="${run}v${s,,}"
    ip link set "$dev" netns "${netns[$s]}"
    ip -n "${netns[$s]}" addr add "${station_addr[$s]}/24" dev "$dev"
    ip -n "${netns[$s]}" link set "$dev" up
    ip -n "${netns[$s]}" link set "$dev" multicast on
    ip -n "${netns[$s]}" route add 224.0.0.0/4 dev "$dev"
done

# --- display ----------------------------------------------------------------------------------
# Xvfb picks a free display itself and writes its number to the pipe once it accepts clients.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -nolisten unix -listen unix \
    3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
display_number=
read -r -t 30 display_number < "$work/display" || true
[ -n "$display_number" ] || { echo "wine-tests: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display_number"

# --- Wine prefixes ----------------------------------------------------------------------------
# A fresh prefix is made once per Wine version (inside station S, so nothing it does reaches a network)
# and copied for each station.
wine_version=$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')
template="$cache_root/wineprefix-$wine_version"
if [ ! -f "$template/.complete" ]; then
    mkdir -p "$cache_root"
    rm -rf "$template"
    ip netns exec "${netns[S]}" env WINEPREFIX="$template" "$wine_loader" wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX="$template" wineserver -w
    [ -f "$template/system.reg" ] || { echo "wine-tests: could not create a Wine prefix" >&2; exit 1; }
    touch "$template/.complete"
fi

in_station() {  # in_station S|A|B command...
    local s=$1
    shift
    ip netns exec "${netns[$s]}" env WINEPREFIX="$work/prefix-$s" "$@"
}

start_station() {
    cp -a "$template" "$work/prefix-$1"
    # Wine's own fonts (Marlett draws the caption buttons) lie in no folder that this Wine searches.
    cp /usr/share/wine/fonts/*.ttf "$work/prefix-$1/drive_c/windows/Fonts/" 2>/dev/null || true
    in_station "$1" wineserver -p
    in_station "$1" "$wine_loader" wineboot >/dev/null 2>&1
}
pids=()
for s in "${stations[@]}"; do
    start_station "$s" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
# Each station's wineserver (which owns its Wine sockets) must live inside the station's namespace.
server_namespaces=$(for pid in $(pgrep wineserver); do ip netns identify "$pid" 2>/dev/null; done)
for s in "${stations[@]}"; do
    grep -qx "${netns[$s]}" <<< "$server_namespaces" ||
        { echo "wine-tests: no wineserver inside station $s's namespace" >&2; exit 1; }
done

if [ -f "$build/vqx-filters.txt" ]; then
    while IFS= read -r library; do
        [ -n "$library" ] || continue
        for s in "${stations[@]}"; do
            in_station "$s" "$wine_loader" regsvr32 /s "Z:${library//\//\\}" ||
                { echo "wine-tests: regsvr32 $library failed in station $s" >&2; exit 1; }
        done
    done < "$build/vqx-filters.txt"
fi

# --- tests ------------------------------------------------------------------------------------
export VQX_STATION_SCRIPT="$here/station.sh" VQX_RUN_DIR="$work"
export VQX_NETNS_S="${netns[S]}" VQX_NETNS_A="${netns[A]}" VQX_NETNS_B="${netns[B]}"
export VQX_ADDR_A="${station_addr[A]}" VQX_ADDR_B="${station_addr[B]}"
export VQX_WINE="$wine_loader"
status=0
if [ "${1:-}" = "--run" ]; then
    shift
    in_station S "$@" || status=$?
else
    in_station S ctest --test-dir "$build" --output-on-failure --timeout 300 "$@" || status=$?
fi
exit "$status"
