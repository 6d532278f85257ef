#!/usr/bin/env bash
# Builds every test program with the sanitizers and runs them all: what needs the board
# size once per size (11, 9, 7), the rest once.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Line tables only: sanitizer reports keep their lines and CI builds faster.
# The tests need no programs; gold links the large sanitized test programs in about half the time.
cmake -S "$root" -B "$root/build-test" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DULMAR_SANITIZE=ON -DULMAR_TESTS=ON \
      -DULMAR_PROGRAMS=OFF -DCMAKE_EXE_LINKER_FLAGS="-fuse-ld=gold" >/dev/null
cmake --build "$root/build-test" -j"$(nproc)"
cd "$root/build-test"
ctest --output-on-failure -j"$(nproc)" "$@"
