#!/usr/bin/env bash
# Builds GoogleTest for x86_64 Windows from Debian's /usr/src/googletest, cached outside the work tree
# and keyed by the googletest package version. Prints the install prefix.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache_root=${VQX_CACHE:-/var/cache/vqx-build}
version=$(dpkg-query -W -f='${Version}' googletest)
key=$(printf '%s\n' "$version" "$(sha256sum "$here/cmake/toolchain-mingw64.cmake")" | sha256sum | cut -c1-16)
prefix="$cache_root/gtest-mingw64-${version//[:~]/_}-$key"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/gtest-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake -S /usr/src/googletest -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON >&2
cmake --build "$work" >&2
rm -rf "$prefix"
cmake --install "$work" >&2
touch "$prefix/.complete"
echo "$prefix"
