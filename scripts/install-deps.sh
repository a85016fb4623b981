#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# A machine that already has them all spends no time in apt. Installing needs root: as root apt-get runs as it is,
# otherwise through sudo; a user with neither gets the one line a root user must run, and a failing exit status.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config ccache lld
    libgtest-dev libgmock-dev libbenchmark-dev
    libtcod-dev
    libsdl2-dev libglew-dev libgl-dev libopenal-dev libvorbis-dev libogg-dev libfreetype-dev
    libstb-dev libtinyxml2-dev libiniparser-dev libutfcpp-dev
    xvfb xauth libgl1-mesa-dri libegl-mesa0 xdotool imagemagick python3
    fonts-dejavu-core fonts-dotgothic16
)

# One query for the whole list; a package dpkg has never heard of is left out of its answer (and makes it fail).
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for package in "${PACKAGES[@]}"; do
    if ! grep -qxF "$package install ok installed" <<<"$installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

INSTALL_LINE="apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        {
            echo "Missing Debian packages: ${missing[*]}"
            echo "Installing them needs root rights, and this user is not root and has no sudo. As root, run:"
            echo
            echo "    $INSTALL_LINE"
            echo
            echo "then run this command again."
        } >&2
        exit 1
    fi
    SUDO=(sudo)
fi

echo "Installing: ${missing[*]}"
# Through env, as sudo would drop an exported variable.
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
