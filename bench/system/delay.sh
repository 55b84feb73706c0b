#!/usr/bin/env bash
# The steps between painting and showing, each costed through our code beside the library underneath
# done directly, from the benchmarks that already measure both:
#   capture      vqx_bench_capture (Wine): the capture filter's GDI grab beside bare BitBlt / GetDIBits
#   conversion   vqx_bench_pixel_convert: our RGB32 to 4:2:0 converter beside libswscale (native, then
#                the Windows build under Wine, the same build as the filters)
#   encoding,    vqx_bench_codec: the kit's MPEG-4 Part 2 encoder and decoder at 8 Mbit/s beside
#   decoding     libavcodec driven directly with the same settings (native, then the Windows build);
#                vqx_bench_decode_rows: decoding into a bottom-up picture as the decoder filter does, beside
#                libavcodec + libswscale
#   sending,     vqx_bench_stream: writing a frame's datagrams and reassembling them beside memcpy
#   reassembly
# then the delay from painting to showing at each picture size split into those steps on the real
# filters of one station, with the sender's CPU time per frame and its split between the streaming thread
# (capture, conversion, encoding, sending one after the other) and the other threads (vqx_delay_split, Wine),
# with the decoding step beside the same coded frames decoded alone; then vqxRender's own CPU time per sent
# frame split by step and thread while it captures another program's window (bench/system/sender-split.sh,
# perf), and, where the soak ran (bench/system/soak.sh), the delay from painting to showing that the players
# measured end to end (build/soak/SIZE/probe-b.txt).
#   bash bench/system/delay.sh [--seconds=N] [--rate=FRAMES_PER_SECOND]   (options go to vqx_delay_split)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build build/bench -j3 --target vqx_bench_pixel_convert vqx_bench_codec vqx_bench_decode_rows vqx_bench_stream \
    >/dev/null
for bench in pixel_convert codec decode_rows stream; do
    echo "== $bench"
    "build/bench/bench/vqx_bench_$bench"
done
if [ -f build/win/bench/vqx_bench_capture.exe ]; then
    echo "== capture (Wine)"
    bash scripts/wine-tests.sh build/win --run bash -c '"$VQX_WINE" "$1"' run-bench "$root/build/win/bench/vqx_bench_capture.exe"
fi
if [ -f build/win/CMakeCache.txt ]; then
    cmake --build build/win -j3 --target vqx_delay_split vqx_bench_pixel_convert vqx_bench_codec vqx_bench_decode_rows \
        >/dev/null
    echo "== conversion and decoding alone, built as the filters are (Wine)"
    bash scripts/wine-tests.sh build/win --run bash -c 'for bench; do "$VQX_WINE" "$bench" 2>/dev/null; done' run-bench \
        "$root"/build/win/bench/vqx_bench_{pixel_convert,codec,decode_rows}.exe
    echo "== painting to showing, step by step on the real filters (Wine, station S, 127.0.0.1)"
    bash scripts/wine-tests.sh build/win --run bash -c '"$VQX_WINE" "$@" 2>/dev/null' run-bench \
        "$root/build/win/bench/system/vqx_delay_split.exe" "$@"
fi
if [ -f build/win/CMakeCache.txt ] && command -v perf >/dev/null; then
    bash bench/system/sender-split.sh
fi
echo "== painting to showing, end to end (soak samples)"
for dir in build/soak/*/; do
    [ -f "$dir/probe-b.txt" ] || continue
    for probe in "$dir"probe-b.txt "$dir"probe-c.txt; do
        [ -f "$probe" ] && grep '^summary' "$probe" | sed "s|^summary|  $(basename "$dir") $(basename "$probe" .txt):|"
    done
done
