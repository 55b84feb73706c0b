#!/usr/bin/env bash
# Inside a wine-tests.sh run: the two stations of the main job, and the screenshot of station B's window.
set -euo pipefail
demo="$1/examples/station_demo.exe"
shot="$VQX_MAIN_JOB_OUT/station-b.png"
shown="$VQX_RUN_DIR/station-b.shown"
rm -f "$shown"
"$VQX_STATION_SCRIPT" B "$VQX_WINE" "$demo" show 14 "$shown" > "$VQX_MAIN_JOB_OUT/station-b.log" 2>&1 &
receiver=$!
"$VQX_STATION_SCRIPT" A "$VQX_WINE" "$demo" send 16 > "$VQX_MAIN_JOB_OUT/station-a.log" 2>&1 &
sender=$!
# Station B creates its ready file once its window shows pictures (it gives up after its 14 seconds).
while [ ! -e "$shown" ] && kill -0 "$receiver" 2>/dev/null; do sleep 0.2; done
[ -e "$shown" ] || echo "main job: station B showed no pictures" >&2
# Station B's video window sits at the top left of the shared display (800 x 600).
import -window root -crop 800x600+0+0 "$shot"
wait "$receiver" || true
wait "$sender" || true
cat "$VQX_MAIN_JOB_OUT/station-a.log" "$VQX_MAIN_JOB_OUT/station-b.log" >&2
echo "$shot"
