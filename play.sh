#!/usr/bin/env bash
# Sets up, builds (optimised, in the folder ./test.sh uses too) and starts the game. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
source scripts/build-settings.sh
configure_release_build
# Only the game: the tests and benchmarks of the same folder are built by ./test.sh.
cmake --build "$RELEASE_BUILD_DIR" --target murkhollow -j "$(nproc)"
exec "./$RELEASE_BUILD_DIR/app/murkhollow" "$@"
