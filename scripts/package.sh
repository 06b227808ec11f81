#!/usr/bin/env bash
# Builds the Debian package: a Release tree in build-release/ (the programs, the manual, the
# icons and the manual pages), then build-release/tidewell_<version>_<arch>.deb through CPack,
# and has lintian check it (any error fails; warnings are shown).
#   bash scripts/package.sh
#   sudo apt install ./build-release/tidewell_*.deb
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bash "$ROOT/scripts/deps.sh"
BUILD="$ROOT/build-release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIDEWELL_BUILD_TESTS=OFF >/dev/null
cmake --build "$BUILD"
rm -f "$BUILD"/tidewell_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB="$(ls "$BUILD"/tidewell_*.deb)"
echo "Package: $DEB"
lintian --fail-on error "$DEB"
