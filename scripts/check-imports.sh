#!/usr/bin/env bash
# Fails when a Windows binary imports a DLL that is not part of the system (the C++ and thread
# run-times must be linked in).   scripts/check-imports.sh binary...
set -euo pipefail
status=0
for binary in "$@"; do
    while read -r dll; do
        case "${dll,,}" in
            libstdc++*|libgcc*|libwinpthread*|*mingw*)
                echo "$binary imports $dll"
                status=1 ;;
        esac
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done
[ "$status" -eq 0 ] && echo "$# binaries import only system DLLs"
exit "$status"
