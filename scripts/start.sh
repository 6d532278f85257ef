#!/usr/bin/env bash
# Builds the three programs and starts one: scripts/start.sh [11|9|7] [game file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-11}
case "$size" in 11|9|7) shift || true ;; *) size=11 ;; esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DULMAR_TESTS=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)"
exec "$root/build/Ulmar$size" "$@"
