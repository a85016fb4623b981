#!/usr/bin/env bash
# Remakes the README's screenshots in docs/screenshots/: builds the game as ./play.sh does (optimised, in build/,
# only what changed) and plays the whole-run end-to-end script on it, which writes the main screens halved to
# 640 x 360. Needs what the tests need (Xvfb, xdotool, ImageMagick), which scripts/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
source scripts/build-settings.sh
configure_release_build
cmake --build "$RELEASE_BUILD_DIR" --target murkhollow -j "$(nproc)"

# Written aside first: a run that fails leaves the committed pictures as they were.
fresh=$(mktemp -d /tmp/murkhollow-screenshots-XXXXXX)
trap 'rm -rf "$fresh"' EXIT
SCREENSHOTS_OUT="$fresh" bash tests/e2e/whole_run.sh "$RELEASE_BUILD_DIR/app/murkhollow" .
rm -rf docs/screenshots
mkdir -p docs/screenshots
cp "$fresh"/*.png docs/screenshots/
echo "docs/screenshots: $(ls docs/screenshots | wc -l) screenshots"
