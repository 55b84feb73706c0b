#!/usr/bin/env bash
# Builds GoogleTest for x86_64 Windows from Debian's /usr/src/googletest, cached outside the work tree
# and keyed by the googletest package version. Prints the install prefix.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/build-cache.sh"
version=$(dpkg-query -W -f='${Version}' googletest)
cache_begin gtest-mingw64 "$version" "$(sha256sum < "$here/cmake/toolchain-mingw64.cmake")"
cmake -S /usr/src/googletest -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON >&2
cmake --build "$work" >&2
rm -rf "$prefix"
cmake --install "$work" >&2
cache_end
