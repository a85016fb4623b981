#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/murkhollow-ccache}
# Relative paths in the cache keys let clones in other folders share hits.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMKH_BUILD_TESTS=OFF -DMKH_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
exec ./build-release/murkhollow "$@"
