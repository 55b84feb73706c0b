#!/usr/bin/env bash
# Builds build/win-deliverables: the Windows deliverables and benchmarks without the tests (VQX_TESTS=OFF),
# as a packager builds them. After build/win the compiler cache answers nearly every compile.
set -euo pipefail
exec bash "$(dirname "$0")/build-win.sh" win-deliverables
