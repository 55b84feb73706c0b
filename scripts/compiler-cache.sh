# Sourced by the build scripts (with $root set): one compiler cache for every build tree and checkout on this
# machine, beside the other caches, when ccache is installed. Paths are hashed relative to the checkout.
if command -v ccache > /dev/null 2>&1; then
    export CCACHE_DIR=${CCACHE_DIR:-${VQX_CACHE:-/var/cache/vqx-build}/ccache}
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-10G}
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
