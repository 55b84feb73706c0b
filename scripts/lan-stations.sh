#!/usr/bin/env bash
# Adds stations to the LAN of the current wine-tests.sh run, or removes them; the run removes what is
# left when it ends.
#   scripts/lan-stations.sh add NAME=ADDRESS...   (ADDRESS in 198.18.0.0/24, not .1 to .3)
#   scripts/lan-stations.sh remove NAME...
set -euo pipefail
[ -n "${VQX_RUN:-}" ] || { echo "lan-stations.sh: not inside a wine-tests.sh run" >&2; exit 2; }
. "$(dirname "$0")/stations-lib.sh"
case "${1:-}" in
add)
    shift
    for spec in "$@"; do
        [[ $spec =~ ^[A-Za-z][A-Za-z0-9]{0,2}=198\.18\.0\.([0-9]+)$ ]] && ((BASH_REMATCH[1] > 3 && BASH_REMATCH[1] < 255)) ||
            { echo "lan-stations.sh: bad station $spec (NAME of 1-3 letters or digits=198.18.0.4-254)" >&2; exit 2; }
        [ ! -e "$VQX_RUN_DIR/prefix-${spec%%=*}" ] || { echo "lan-stations.sh: ${spec%%=*} exists" >&2; exit 2; }
    done
    stations_up "$@"
    ;;
remove)
    shift
    stations_down "$@"
    ;;
*)
    echo "usage: lan-stations.sh add NAME=ADDRESS... | remove NAME..." >&2
    exit 2
    ;;
esac
