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
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine64 wine fonts-wine xvfb imagemagick
    fonts-ipafont-gothic
    nasm cmake ninja-build ccache clang libclang-rt-14-dev llvm
    libgtest-dev googletest
    iproute2 nftables dpkg-dev pkg-config make xz-utils locales
    libavcodec-dev libswscale-dev libavutil-dev libyuv-dev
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
# Locales that tests run Wine under (the programs' language libraries follow the system locale).
for locale in ko_KR en_GB ja_JP zh_CN; do
    locale -a 2>/dev/null | grep -qix "$locale.utf8" || localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
exit 0
