#!/usr/bin/env bash
# Installs the Debian packages Tidewell builds, runs and tests with. Safe to run again:
# packages already present are left alone and apt is not asked at all.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libgl-dev
    libsqlite3-dev zlib1g-dev libsodium-dev libcurl4-openssl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang
    python3 python3-pyftpdlib python3-openssl openssl time gzip
    poppler-utils fonts-dejavu-core
    sqlite3
    postgresql libpq-dev
    qt6-svg-dev dpkg-dev file lintian desktop-file-utils appstream man-db
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
UPDATED=0

# Installs those of the named packages that are missing.
install_missing() {
    local missing=()
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if [ "$UPDATED" -eq 0 ]; then
        $SUDO apt-get update -q
        UPDATED=1
    fi
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
}

install_missing "${PACKAGES[@]}"

# The fuzzer's runtime belongs to one clang release: take the one of the clang installed.
CLANG_MAJOR="$(clang --version 2>/dev/null | sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)"
if [ -n "$CLANG_MAJOR" ]; then
    install_missing "libclang-rt-${CLANG_MAJOR}-dev"
else
    echo "clang's version could not be read; the archive reader will not be fuzzed" >&2
fi
