#!/usr/bin/env bash
# Runs the content checker on a test fixture laid over a copy of GameResources/: the content the game meets in an
# end-to-end script must be as sound as the real one.
# $1: the content checker; $2: the fixture folder; $3: the source folder.
set -euo pipefail
CHECKER=$1
FIXTURE=$2
SOURCE=$3

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/support/content_root.sh"
ROOT=$(mktemp -d /tmp/murkhollow-fixture-content-XXXXXX)
trap 'rm -rf "$ROOT"' EXIT
lay_content_root "$FIXTURE" "$SOURCE" "$ROOT"
"$CHECKER" "$ROOT/GameResources"
