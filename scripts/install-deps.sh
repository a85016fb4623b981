#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# A machine that already has them all spends no time in apt.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache
    libgtest-dev libgmock-dev libbenchmark-dev
    libtcod-dev
    libsdl2-dev libglew-dev libgl-dev libopenal-dev libvorbis-dev libogg-dev libfreetype-dev
    libstb-dev libtinyxml2-dev libiniparser-dev libutfcpp-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0 xdotool imagemagick python3 libxtst6 libxdamage1
    fonts-dejavu-core fonts-dotgothic16
)

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [[ $(id -u) -ne 0 ]]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
