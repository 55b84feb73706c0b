#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need. Idempotent; run as root.
set -euo pipefail

src_list=/etc/apt/sources.list.d/vqx-deb-src.sources
if [ ! -f "$src_list" ]; then
    # Source entries for the same archives and suites as the binary ones (for apt-get source ffmpeg).
    {
        for f in /etc/apt/sources.list.d/debian.sources; do
            [ -f "$f" ] && sed -n 's/^Types: deb$/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p; /^$/p' "$f"
        done
    } > "$src_list"
    if ! grep -q 'deb-src' "$src_list"; then
        rm -f "$src_list"
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > /etc/apt/sources.list.d/vqx-deb-src.list
    fi
    stamp_update=1
fi

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools
    wine64 wine xvfb xauth x11-utils imagemagick
    nasm cmake ninja-build clang libclang-rt-14-dev llvm
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    iproute2 dpkg-dev pkg-config make xz-utils
    libswscale-dev libavutil-dev
    libyuv-dev
    libavcodec-dev libswscale-dev libavutil-dev
    fonts-ipafont-gothic locales
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ] || [ -n "${stamp_update:-}" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    [ "${#missing[@]}" -gt 0 ] && apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
# The sender's tests run it on a Japanese and on a Chinese system (a Wine process takes its locale from LANG).
for locale in ja_JP zh_CN; do
    if ! locale -a 2>/dev/null | grep -qx "$locale.utf8"; then
        sed -i "s/^# *$locale.UTF-8 UTF-8/$locale.UTF-8 UTF-8/" /etc/locale.gen
        grep -qx "$locale.UTF-8 UTF-8" /etc/locale.gen || echo "$locale.UTF-8 UTF-8" >> /etc/locale.gen
        locale-gen >/dev/null
    fi
done
exit 0
