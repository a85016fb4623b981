#!/usr/bin/env bash
# Starts the real game once for each of several config.ini files a player might end up with, under an X server of
# its own, and checks that every time its window opens, that it closes normally when asked (status 0, the log's last
# line "Shutting down OS"), and what the settings read make of the window:
#   - sections named like the settings the game reads, which the INI library keeps as keys without a value;
#   - a file of only NUL bytes;
#   - a stray line between good settings: the settings after it still count;
#   - a language named in capitals, or one without a translation file: the game starts in English.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session config_files
CONFIG="$XDG_DATA_HOME/Murkhollow/config.ini"
LOG="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"
cd "$SOURCE"

fail() {
    echo "FAIL ($CASE): $*" >&2
    echo "--- config.ini ---" >&2
    od -c "$CONFIG" | head -n 20 >&2
    exit 1
}

# run_game <case name> <expected window size, or "" for any>: the game with the config.ini written before.
run_game() {
    CASE=$1
    local size=$2
    rm -f "$LOG"
    run_then_close "$size"
    local status=$GAME_STATUS
    (( status == 0 )) || fail "exit status $status"
    [[ -f "$LOG" ]] || fail "no log"
    local last
    last=$(sed -n 's/^.*[0-9][0-9]:[0-9][0-9]:[0-9][0-9] - \(.*\)<\/font><br \/>$/\1/p' "$LOG" | tail -n 1)
    [[ "$last" == "Shutting down OS" ]] || fail "last log line '$last'"
    echo "$CASE: ok"
}

for key in width fullscreen global_game_speed; do
    printf '[Global:%s]\n' "$key" > "$CONFIG"
    run_game "section [Global:$key]" ""
done

head -c 64 /dev/zero > "$CONFIG"
run_game "only NUL bytes" ""
grep -q "holds a NUL byte; reading stops there" "$LOG" || fail "the NUL byte was not logged"

printf '[Global]\nwidth=1024;\nthis line is no setting\nheight=640;\nfullscreen=0;\n' > "$CONFIG"
run_game "a stray line between settings" "1024x640"
grep -q "Refused INI file" "$LOG" && fail "the file was refused"

for language in English ENGLISH klingon; do
    printf '[Global]\nlanguage=%s;\n' "$language" > "$CONFIG"
    run_game "language=$language" ""
    grep -q "Setting localization to english" "$LOG" || fail "the English texts were not loaded"
done
echo "config files: ok"
