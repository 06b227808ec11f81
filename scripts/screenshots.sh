#!/usr/bin/env bash
# Takes the screenshots of the manual and the README afresh: builds the program, makes the
# demonstration vessel in a temporary folder (on a fixed date, so that the same program gives
# the same pictures), and photographs the main window and the main dialogs off screen into
# docs/images/. The next build renders them into the manual.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-release"
TODAY=2026-06-15
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD" --target take_screenshots tidewell-cli
# A fixed folder, since the restore dialog shows its path.
WORK=/tmp/tidewell-screenshots
rm -rf "$WORK"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/register" "$WORK/Backups"
"$BUILD/src/app/tidewell-cli" --data-dir "$WORK/register" --today "$TODAY" init --demo >/dev/null
"$BUILD/src/app/tidewell-cli" --data-dir "$WORK/register" --today "$TODAY" backup --to "$WORK/Backups" >/dev/null
# The offscreen platform's notes about window sizes are no news here. The restore dialog opens
# on the home folder: the working folder stands in for it, so no picture shows the machine's.
HOME="$WORK" QT_QPA_PLATFORM=offscreen "$BUILD/tools/take_screenshots" --data-dir "$WORK/register" --today "$TODAY" \
    --backups "$WORK/Backups" --out "$ROOT/docs/images" \
    2> >(grep -v -e propagateSizeHints -e XDG_RUNTIME_DIR >&2)
