#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tidewell on a demonstration vessel.
# The vessel lives in .tidewell-demo/ of the checkout and is created on the first run;
# pass --data-dir DIR to open another register instead.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_BUILD_TESTS=OFF
cmake --build "$BUILD" --target tidewell tidewell-cli tidewell_program_files

if [ "${1:-}" = "--data-dir" ] && [ -n "${2:-}" ]; then
    exec "$BUILD/src/app/tidewell" --data-dir "$2"
fi

DATA="$ROOT/.tidewell-demo"
if [ ! -f "$DATA/Tidewell.mdb" ]; then
    mkdir -p "$DATA"
    "$BUILD/src/app/tidewell-cli" --data-dir "$DATA" init --demo
fi
exec "$BUILD/src/app/tidewell" --data-dir "$DATA"
