#!/usr/bin/env bash
# Runs the Windows tests of a build tree under Wine, on private networks that never leave this machine.
#
#   scripts/wine-tests.sh BUILD_DIR [ctest arguments...]
#   scripts/wine-tests.sh BUILD_DIR --run COMMAND...   (runs COMMAND in station S instead of CTest)
#
# Sets up, under names unique to this run:
#   - station S: a network namespace with only loopback (multicast on, 224.0.0.0/4 routed to lo);
#   - stations A, B and C on one LAN (198.18.0.1, .2 and .3, a benchmark-test range that exists only inside
#     the run): a bridge in a namespace of its own, a veth pair to each station, a multicast route on each;
#   - a Wine prefix and a wineserver started inside each namespace (Wine's sockets belong to the wineserver);
#   - one Xvfb display for programs with windows.
# Registers the filter libraries listed in BUILD_DIR/vqx-filters.txt in every prefix, then runs CTest inside
# station S. Tests run programs on a station with scripts/station.sh NAME ..., and may add stations to the
# LAN for themselves with scripts/lan-stations.sh (stations-lib.sh holds how a station is made).
# Everything is removed afterwards, also when a test fails or hangs.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift

cache_root=${VQX_CACHE:-/var/cache/vqx-build}
export VQX_RUN=vqx$$-
export VQX_RUN_DIR
VQX_RUN_DIR=$(mktemp -d "/tmp/$VQX_RUN.XXXXXX")
work=$VQX_RUN_DIR
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export VQX_WINE=/usr/lib/wine/wine64
[ -x "$VQX_WINE" ] || VQX_WINE=wine
export VQX_FILTER_LIST="$build/vqx-filters.txt"
# shellcheck source=stations-lib.sh
. "$here/stations-lib.sh"
xvfb_pid=

cleanup() {
    set +e
    run_down
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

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

# --- stations ---------------------------------------------------------------------------------
# A fresh prefix is made once per Wine version (inside a namespace of its own, so nothing it does reaches a
# network) and copied for each station.
wine_version=$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n' '_')
export VQX_PREFIX_TEMPLATE="$cache_root/wineprefix-$wine_version"
if [ ! -f "$VQX_PREFIX_TEMPLATE/.complete" ]; then
    mkdir -p "$cache_root"
    rm -rf "$VQX_PREFIX_TEMPLATE"
    network_up T
    ip netns exec "$(station_netns T)" env WINEPREFIX="$VQX_PREFIX_TEMPLATE" "$VQX_WINE" wineboot -i \
        >/dev/null 2>&1 || true
    WINEPREFIX="$VQX_PREFIX_TEMPLATE" wineserver -w
    [ -f "$VQX_PREFIX_TEMPLATE/system.reg" ] || { echo "wine-tests: could not create a Wine prefix" >&2; exit 1; }
    touch "$VQX_PREFIX_TEMPLATE/.complete"
fi
lan_up
stations_up S A=198.18.0.1 B=198.18.0.2 C=198.18.0.3 || exit 1

# --- tests ------------------------------------------------------------------------------------
export VQX_STATION_SCRIPT="$here/station.sh"
export VQX_NETNS_S="$(station_netns S)" VQX_NETNS_A="$(station_netns A)" VQX_NETNS_B="$(station_netns B)"
export VQX_NETNS_C="$(station_netns C)"
export VQX_ADDR_A=198.18.0.1 VQX_ADDR_B=198.18.0.2 VQX_ADDR_C=198.18.0.3
status=0
if [ "${1:-}" = "--run" ]; then
    shift
    in_station S "$@" || status=$?
else
    in_station S ctest --test-dir "$build" --output-on-failure --timeout 300 "$@" || status=$?
fi
exit "$status"
