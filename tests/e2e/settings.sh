#!/usr/bin/env bash
# The settings and statistics files around a real run of the game, on a 1152x864 screen so that the desktop's
# size cannot be mistaken for the default one:
#   1. with an empty user folder the game opens full screen at the screen's size and writes no config.ini;
#   2. with a config.ini asking for a 1024x576 window it opens a 1024-wide window (600 high: heights are raised
#      to at least 600), and the file is left as it was;
#   3. each close writes statistics.sav: the count 55 and 55 zeros.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

export E2E_SCREEN=1152x864x24
source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session settings
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts the game, waits for its window to reach the wanted size, asks it to close and waits for a clean exit.
run_game_expecting_size() {
    local wanted=$1
    run_then_close "$wanted"
    local status=$GAME_STATUS
    [[ $status -eq 0 ]] || fail "exit status $status"
}

expect_empty_statistics() {
    local file="$USER_FOLDER/statistics.sav"
    [[ -f "$file" ]] || fail "no statistics.sav after closing"
    local expected
    expected=$("$PYTHON" -c 'import struct, sys; sys.stdout.write((struct.pack("<i", 55) + bytes(4 * 55)).hex())')
    [[ "$(od -An -v -tx1 "$file" | tr -d ' \n')" == "$expected" ]] || fail "statistics.sav does not hold 55 and 55 zeros"
    [[ ! -e "$file.tmp" ]] || fail "statistics.sav.tmp was left behind"
}

cd "$SOURCE"

# 1. First start: no settings file.
rm -f "$USER_FOLDER/config.ini"
run_game_expecting_size 1152x864
[[ ! -e "$USER_FOLDER/config.ini" ]] || fail "the first start wrote config.ini"
expect_empty_statistics

# 2. A window of the settings' size.
rm -f "$USER_FOLDER/statistics.sav"
printf '[Global]\nwidth=1024;\nheight=576;\nfullscreen=0;\ndisable_in_background=0;\n' > "$USER_FOLDER/config.ini"
cp "$USER_FOLDER/config.ini" "$WORK/config.before"
run_game_expecting_size 1024x600
cmp -s "$USER_FOLDER/config.ini" "$WORK/config.before" || fail "config.ini changed"
grep -qx 'width=1024;' "$USER_FOLDER/config.ini" || fail "config.ini lost its width"
grep -qx 'height=576;' "$USER_FOLDER/config.ini" || fail "config.ini lost its height"
grep -qx 'fullscreen=0;' "$USER_FOLDER/config.ini" || fail "config.ini lost its fullscreen flag"
expect_empty_statistics

echo "settings: ok"
