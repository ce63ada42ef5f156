#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6charts6-dev
    qt6-tools-dev-tools libgl-dev qt6-translations-l10n
    firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev firebird3.0-server
    libcurl4-openssl-dev libzip-dev libssl-dev qtkeychain-qt6-dev
    googletest libgtest-dev libgmock-dev
    xvfb xauth poppler-utils libpoppler-cpp-dev fonts-dejavu-core openbox x11-utils xdotool
    python3 python3-aiosmtpd python3-openpyxl unrtf openssl libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The server tests start a Firebird server of their own (private port, lock
# folder and security database). The packaged service stays off: it would hold
# port 3050 and the shared lock folder that the embedded engine uses.
if command -v systemctl >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    if [ -d /run/systemd/system ]; then
        $SUDO systemctl disable --now firebird3.0 >/dev/null 2>&1 || true
    else
        $SUDO systemctl disable firebird3.0 >/dev/null 2>&1 || true
    fi
fi
# The package hands the embedded engine's lock folder to the group "firebird".
if [ "$(id -u)" -ne 0 ] && ! id -nG | tr ' ' '\n' | grep -qx firebird; then
    sudo usermod -a -G firebird "$(id -un)"
    echo "Added $(id -un) to the group firebird: log in again before running the tests."
fi
