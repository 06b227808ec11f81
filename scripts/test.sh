#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test with CTest (widgets offscreen).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"

# On a full run (no ctest arguments) the archive reader is fuzzed first (libFuzzer needs
# clang): a bounded run from the seed corpus, TIDEWELL_FUZZ_SECONDS long (60 by default, 0
# skips it). A crash, a hang or a write outside the target folder fails the whole test command.
FUZZ_SECONDS="${TIDEWELL_FUZZ_SECONDS:-60}"
if [ "$#" -eq 0 ] && [ "$FUZZ_SECONDS" != "0" ] && command -v clang++ >/dev/null 2>&1; then
    FUZZ="$ROOT/build-fuzz"
    CXX=clang++ CC=clang cmake -S "$ROOT" -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTIDEWELL_ARCHIVE_ONLY=ON >/dev/null
    cmake --build "$FUZZ" --target fuzz_archive_reader
    CORPUS="$(mktemp -d)"
    cp "$ROOT"/tests/fixtures/archive/*.bak "$CORPUS"/
    echo "Fuzzing the archive reader for $FUZZ_SECONDS seconds"
    "$FUZZ/tests/fuzz/fuzz_archive_reader" -max_total_time="$FUZZ_SECONDS" -timeout=10 \
        -rss_limit_mb=1024 -print_final_stats=1 "$CORPUS" 2>"$FUZZ/fuzz.log" ||
        { tail -n 60 "$FUZZ/fuzz.log"; rm -rf "$CORPUS"; exit 1; }
    grep -E "stat::number_of_executed_units|Done" "$FUZZ/fuzz.log" | tail -n 2
    rm -rf "$CORPUS"
fi

# The Debian package, from a Release tree of its own: built, checked by lintian, then unpacked
# into a temporary prefix where its programs must run and find their files.
bash "$ROOT/scripts/package.sh"
bash "$ROOT/scripts/check-package.sh"

BUILD="$ROOT/build-asan"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTIDEWELL_SANITIZE=ON
cmake --build "$BUILD"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
