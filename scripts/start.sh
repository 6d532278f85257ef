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
# The diagram font, where other programs (an RTF export opened in a word processor) find it,
# with the fontconfig file that resolves the chess faces of the preferences to it.
font_dir="${XDG_DATA_HOME:-$HOME/.local/share}/fonts/ulmar"
conf_dir="${XDG_CONFIG_HOME:-$HOME/.config}/fontconfig/conf.d"
mkdir -p "$font_dir" "$conf_dir"
install -m 644 "$root/res/fonts/UlmarDiagram.ttf" "$font_dir/"
install -m 644 "$root/res/fonts/60-ulmar-diagram.conf" "$conf_dir/"
fc-cache -f "$font_dir" >/dev/null 2>&1 || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No display: run on a virtual one, so the editor still starts.
    "$root/scripts/install-deps.sh" xvfb xauth
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
fi
exec "$program" "$@"
