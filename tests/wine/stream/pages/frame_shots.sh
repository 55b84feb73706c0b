#!/usr/bin/env bash
# Inside a wine-tests.sh run: the property frame of each network filter on the harness's display, saved as
# OUT_DIR/NAME.png.   frame_shots.sh PAGE_FRAMES_EXE OUT_DIR
set -euo pipefail
program=$1
out=$2
mkdir -p "$out"
coproc FRAMES { "${VQX_WINE:-wine}" "$program"; }
while read -r word name x y width height <&"${FRAMES[0]}"; do
    [ "$word" = frame ] || continue
    sleep 1  # let the frame paint
    import -window root -crop "${width}x${height}+${x}+${y}" "$out/$name.png"
    echo "$out/$name.png"
    echo next >&"${FRAMES[1]}"
done
wait
