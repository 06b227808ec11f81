#!/usr/bin/env bash
# Kill soak: kills the program (SIGKILL) at random file changes of its start-up, a job insert,
# a delete and a sign-out, hundreds of times on one register, and checks after every kill that
# no committed row is lost, the register passes the full check and the safety copy is sound.
#   bash scripts/soak.sh [CYCLES] [SEED]      (300 cycles by default)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-asan"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_SANITIZE=ON >/dev/null
cmake --build "$BUILD" --target kill_soak
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ARGS=(--cycles "${1:-300}")
if [ $# -ge 2 ]; then
    ARGS+=(--seed "$2")
fi
time "$BUILD/tests/faults/kill_soak" "${ARGS[@]}"
