#!/usr/bin/env bash
# Builds one program and starts it: scripts/start.sh [11|9|7] [game file]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=11
case "${1:-}" in 11|9|7) size=$1; shift ;; esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DULMAR_TESTS=OFF >/dev/null
cmake --build "$root/build" --target "Ulmar$size" -j"$(nproc)"
program="$root/build/Ulmar$size"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No display: run on a virtual one, so the editor still starts.
    "$root/scripts/install-deps.sh" xvfb xauth
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
fi
exec "$program" "$@"
