#!/usr/bin/env bash
# Pictures of the sender's dialog: English, Japanese, and sending (from a configuration file, with the
# recording stand-in of the function library). Run inside the harness, which gives the display:
#   scripts/wine-tests.sh build/win --run bash tests/wine/render/screenshots.sh build/win OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
bin="$build/vqxRender/bin"
wine=${VQX_WINE:-wine}
work=$(mktemp -d /tmp/vqx-render-shots.XXXXXX)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../../../scripts/station-programs.sh"

# The dialog font drawn with IPA Gothic; Wine draws the caption itself (there is no window manager).
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

cp "$bin/vqxRender.exe" "$bin/vqxRes0411.dll" "$work/"
cp "$build/tests/wine/render/recorder/vqxFuncLib.dll" "$work/"
# The desktop at 1280 x 720 with the pointer, to group 7.
select=0 mouse=1 sender_ini "$work/sending.ini" 7 "" "" "" 15 1280 720

shot() {  # shot NAME LANG [ARGUMENT]
    local name=$1 lang=$2
    shift 2
    LANG=$lang LC_ALL=$lang "$wine" "$work/vqxRender.exe" "$@" &
    local pid=$!
    sleep 6
    import -window root -crop 640x640+0+0 "$out/$name.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$out/$name.png"
}

shot vqxRender-english C.UTF-8
shot vqxRender-japanese ja_JP.UTF-8
shot vqxRender-sending C.UTF-8 "$(winpath "$work/sending.ini")"
