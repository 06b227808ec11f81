#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh built: the files it must hold, the
# dependencies dpkg-shlibdeps found, the desktop entry and AppStream description, and that the
# programs run from the unpacked tree in a temporary prefix (the command line finds its
# classification file in the prefix's share/tidewell and hands reports on to the prefix's
# libexec/tidewell/tidewell-cli-full, the manual pages render).
#   bash scripts/check-package.sh [PACKAGE.deb]
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
DEB="${1:-$(ls "$ROOT"/build-release/tidewell_*.deb)}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "package check: $*" >&2; failures=$((failures + 1)); }

echo "Checking $DEB"
dpkg-deb -c "$DEB" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/files"
for f in /usr/bin/tidewell /usr/bin/tidewell-cli /usr/libexec/tidewell/tidewell-cli-full \
    /usr/share/tidewell/c.dat /usr/share/tidewell/TidewellManual.pdf \
    /usr/share/applications/tidewell.desktop /usr/share/metainfo/tidewell.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/tidewell.svg \
    /usr/share/icons/hicolor/48x48/apps/tidewell.png /usr/share/icons/hicolor/256x256/apps/tidewell.png \
    /usr/share/man/man1/tidewell-cli.1.gz /usr/share/man/man1/tidewell.1.gz \
    /usr/share/doc/tidewell/copyright /usr/share/doc/tidewell/changelog.gz; do
    grep -qx "$f" "$WORK/files" || fail "$f is missing"
done

# Dependencies: what the linker sees comes from dpkg-shlibdeps, the plug-ins are named.
depends="$(dpkg-deb -f "$DEB" Depends)"
for p in libc6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6printsupport6 libqt6network6 \
    libsodium23 libcurl4 zlib1g libsqlite3-0 libqt6sql6-sqlite qt6-qpa-plugins; do
    grep -qE "(^|, )$p( |,|$)" <<<"$depends" || fail "Depends lacks $p: $depends"
done

dpkg -x "$DEB" "$WORK/root"
PREFIX="$WORK/root/usr"
for program in bin/tidewell bin/tidewell-cli libexec/tidewell/tidewell-cli-full; do
    if ldd "$PREFIX/$program" | grep -q "not found"; then
        fail "$program has unresolved libraries: $(ldd "$PREFIX/$program" | grep 'not found')"
    fi
done

desktop-file-validate "$PREFIX/share/applications/tidewell.desktop" || fail "the desktop entry is not valid"
# AppStream: errors fail; the one warning (an id that is no reverse domain name) waits for the
# vendor's real domain.
appstreamcli validate --no-net "$PREFIX/share/metainfo/tidewell.metainfo.xml" >"$WORK/appstream" 2>&1 || true
if grep -q "^E:" "$WORK/appstream"; then
    fail "the AppStream description has errors: $(cat "$WORK/appstream")"
fi

# The programs run from the unpacked tree.
CLI="$PREFIX/bin/tidewell-cli"
"$CLI" --help >"$WORK/help" || fail "tidewell-cli --help failed"
grep -q "^usage: tidewell-cli" "$WORK/help" || fail "tidewell-cli --help prints no usage"
[ "$("$CLI" --version)" = "tidewell-cli $(dpkg-deb -f "$DEB" Version)" ] || fail "tidewell-cli --version is not the package's"
# Help and the version answer on a terminal without any display.
NODISPLAY="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
$NODISPLAY "$PREFIX/bin/tidewell" --help >"$WORK/gui-help" 2>&1 || fail "tidewell --help failed without a display"
grep -q -- "--data-dir" "$WORK/gui-help" || fail "tidewell --help does not name --data-dir"
[ "$($NODISPLAY "$PREFIX/bin/tidewell" --version 2>&1)" = "Tidewell $(dpkg-deb -f "$DEB" Version)" ] ||
    fail "tidewell --version is not the package's"
DATA="$WORK/data"
"$CLI" --data-dir "$DATA" --today 2026-06-15 init --demo >/dev/null || fail "init --demo failed"
"$CLI" --data-dir "$DATA" classification list >"$WORK/classification" 2>"$WORK/classification.err" ||
    fail "classification list found no c.dat in the prefix: $(cat "$WORK/classification.err")"
grep -q '"categories"' "$WORK/classification" || fail "classification list printed no categories"
"$CLI" --data-dir "$DATA" --today 2026-06-15 report components --pdf "$WORK/components.pdf" >/dev/null ||
    fail "report components failed"
pdfinfo "$WORK/components.pdf" >/dev/null 2>&1 || fail "report components wrote no PDF"

# The manual pages render without complaint, and tidewell-cli(1) names every command.
for page in tidewell tidewell-cli; do
    warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -l "$PREFIX/share/man/man1/$page.1.gz" 2>&1 >"$WORK/$page.txt")"
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
for verb in init info check upgrade expired tasklist duplicate classification users report backup restore send archive; do
    grep -q "^ *$verb\b" "$WORK/tidewell-cli.txt" || fail "man tidewell-cli does not describe $verb"
done

pages="$(pdfinfo "$PREFIX/share/tidewell/TidewellManual.pdf" | awk '/^Pages:/ {print $2}')"
[ "${pages:-0}" -ge 10 ] || fail "the manual has ${pages:-no} pages"

if [ "$failures" -ne 0 ]; then
    echo "package check: $failures problem(s)" >&2
    exit 1
fi
echo "Package check passed: $(grep -c . "$WORK/files") entries, manual of $pages pages"
