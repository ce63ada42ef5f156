#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libqt6charts6-dev
    qt6-tools-dev-tools libgl-dev qt6-translations-l10n
    firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
    libcurl4-openssl-dev libzip-dev libssl-dev qtkeychain-qt6-dev
    googletest libgtest-dev libgmock-dev
    xvfb xauth poppler-utils fonts-dejavu-core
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
