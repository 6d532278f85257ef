#!/usr/bin/env bash
# Builds and runs a fuzz target of the game-text readers or the GIF reader (not part of CI):
#   scripts/fuzz.sh [pgn|ech|picture] [seconds]     SIZE=9 for Ulmar9, JOBS=4 for four workers
# New inputs gather in build-fuzz-<size>/corpus-<target>; crash inputs go to fuzz/found/.
set -euo pipefail
target=${1:-pgn}
seconds=${2:-300}
size=${SIZE:-11}
jobs=${JOBS:-1}
case "$target" in pgn|ech|picture) ;; *) echo "usage: $0 [pgn|ech|picture] [seconds]" >&2; exit 2 ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
build="$root/build-fuzz-$size"
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DULMAR_FUZZ_SIZE="$size" >/dev/null
cmake --build "$build" -j3 --target "${target}_fuzz"
mkdir -p "$build/corpus-$target" "$root/fuzz/found"
workers=()
# The readers' targets take the blank space and damaged bytes of other hands' files from their dictionaries.
[ -f "$root/fuzz/$target.dict" ] && workers+=(-dict="$root/fuzz/$target.dict")
[ "$jobs" -gt 1 ] && workers=(-jobs="$jobs" -workers="$jobs")
exec "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 "${workers[@]}" \
    -artifact_prefix="$root/fuzz/found/${target}-" "$build/corpus-$target" "$root/fuzz/corpus/$target"
