#!/usr/bin/env bash
# The achievement counters the real game keeps in stats.sav: a first start closed without a run leaves the file
# with the count 26 and 26 zeros; a file holding more counters than there are achievements comes back holding the
# first 26, in order.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session achievements_file
STATS="$XDG_DATA_HOME/Murkhollow/stats.sav"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The file as signed 32-bit little-endian numbers, one per line.
numbers_of() {
    od -An -v -t d4 --endian=little "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

# run_and_close: starts the game, lets it draw a few frames and closes its window.
run_and_close() {
    run_then_close
    [[ "$GAME_STATUS" == 0 ]] || fail "exit status $GAME_STATUS"
}

[[ ! -e "$STATS" ]] || fail "stats.sav exists before the first start"
run_and_close
[[ -f "$STATS" ]] || fail "no stats.sav after closing the game"
expected="26"
for _ in $(seq 26); do expected+=$'\n0'; done
[[ "$(numbers_of "$STATS")" == "$expected" ]] || fail "fresh stats.sav holds: $(numbers_of "$STATS" | tr '\n' ' ')"

# Thirty counters, 1 to 30: the game reads the first 26 and writes back just those.
"$PYTHON" -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<31i", 30, *range(1, 31)))' > "$STATS"
[[ "$(stat -c %s "$STATS")" == 124 ]] || fail "the fixture is not 31 numbers"
run_and_close
expected="26"
for value in $(seq 26); do expected+=$'\n'"$value"; done
[[ "$(numbers_of "$STATS")" == "$expected" ]] || fail "rewritten stats.sav holds: $(numbers_of "$STATS" | tr '\n' ' ')"
[[ ! -e "$STATS.tmp" ]] || fail "the temporary file was left behind"

LOG="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"
if grep -q "Error saving Achievements" "$LOG"; then
    fail "the log reports a failed save"
fi
echo "stats.sav written as expected"
