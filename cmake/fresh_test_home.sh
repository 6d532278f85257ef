#!/bin/sh
# Runs a test program in its home, emptied first: nothing an earlier run left
# there (a settings file, a folder where one should be) reaches this run.
# Usage: fresh_test_home.sh HOME PROGRAM [ARGUMENTS...]
set -eu
home=$1
shift
if [ -z "$home" ]; then
  echo "fresh_test_home.sh: no home given" >&2
  exit 2
fi
rm -rf "$home"
mkdir -p "$home/config" "$home/data"
mkdir -p -m 700 "$home/runtime"
exec "$@"
