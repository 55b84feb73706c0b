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

# The dialog font drawn with IPA Gothic; Wine draws the caption itself (there is no window manager).
"$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS UI Gothic' /d IPAPGothic /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1

cp "$bin/vqxRender.exe" "$bin/vqxRes0411.dll" "$work/"
cp "$build/tests/wine/render/recorder/vqxFuncLib.dll" "$work/"
printf '[vqxDeskCap]\r\nFPS=15\r\nWidth=1280\r\nHeight=720\r\nMouse=1\r\nSelect=0\r\n[vqxEncoder]\r\nBitrate=8000000\r\n[vqxDataSend]\r\nPort=20487\r\nTTL=1\r\nMulticastEnable=1\r\nMultiIP=239.192.19.100\r\n[vqxUtility]\r\nRSW=7\r\n' > "$work/sending.ini"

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
shot vqxRender-sending C.UTF-8 "Z:${work//\//\\}\\sending.ini"
