# Sourced by the dependency builders: a build cached outside the work tree under a key.
#   cache_begin NAME VERSION KEY-TEXT...   sets $prefix; exits printing it when that build is complete,
#                                          else makes the temporary build folder $work (removed on exit)
#   cache_end                              marks $prefix complete and prints it
cache_root=${VQX_CACHE:-/var/cache/vqx-build}

cache_begin() {
    local name=$1 version=$2
    shift 2
    local key
    key=$(printf '%s\n' "$version" "$@" | sha256sum | cut -c1-16)
    prefix="$cache_root/$name-${version//[:~]/_}-$key"
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        exit 0
    fi
    mkdir -p "$cache_root"
    work=$(mktemp -d "$cache_root/$name-build.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

cache_end() {
    touch "$prefix/.complete"
    echo "$prefix"
}
