#!/usr/bin/env bash
# Cross-builds the video coding libraries (libavcodec with the MPEG-4 Part 2 coder, libswscale,
# libavutil) for x86_64 Windows from Debian's ffmpeg source package, with its SIMD code.
# The result is cached outside the work tree, keyed by the source version and the configure line;
# a second run only prints the install prefix.
set -euo pipefail

. "$(dirname "$0")/build-cache.sh"
version=$(apt-cache showsrc ffmpeg | sed -n 's/^Version: //p' | sort -V | tail -n 1)
[ -n "$version" ] || { echo "build-ffmpeg: no ffmpeg source package (deb-src missing?)" >&2; exit 1; }

configure_args=(
    --enable-cross-compile --arch=x86_64 --target-os=mingw32
    --cross-prefix=x86_64-w64-mingw32- --cc=x86_64-w64-mingw32-gcc-posix --cxx=x86_64-w64-mingw32-g++-posix
    --pkg-config=false --x86asmexe=nasm
    --enable-static --disable-shared --enable-pic
    --disable-programs --disable-doc --disable-network --disable-autodetect --disable-debug
    --disable-everything --disable-avformat --disable-avdevice --disable-avfilter
    --disable-swresample --disable-postproc
    --enable-avcodec --enable-avutil --enable-swscale --enable-w32threads
    --enable-encoder=mpeg4 --enable-decoder=mpeg4 --enable-parser=mpeg4video
)
cache_begin ffmpeg-mingw64 "$version" "${configure_args[@]}"
(
    cd "$work"
    apt-get source --download-only -q "ffmpeg=$version" >&2
    dpkg-source --no-check -x ffmpeg_*.dsc src >&2
    cd src
    ./configure --prefix="$prefix" "${configure_args[@]}" >&2
    make -j"$(nproc)" >&2
    rm -rf "$prefix"
    make install >&2
)
printf '%s\n' "$version" "${configure_args[@]}" > "$prefix/configure-line.txt"
cache_end
