#!/usr/bin/env bash
# Runs the README's play command, ./play.sh, the way a player does, under an X server of its own: its install step
# finds every package present, its build finds the game up to date (or brings it up to date), and it starts the
# game. Checks that the window "Murkhollow (Mkh 3.0.8)" opens, asks it to close the way a window manager's close
# button does, and checks that the command ends with status 0.
# $1: the source folder.
set -euo pipefail
SOURCE=$1
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session play_command

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cd "$SOURCE"
# play.sh ends in exec: the pid becomes the game's.
start_game ./play.sh

# Configuring and building may take a while before the window comes.
WID=""
for _ in $(seq 5400); do
    WID=$(xdotool search --name '^Murkhollow' 2>/dev/null | head -1 || true)
    [[ -n "$WID" ]] && break
    game_ended && fail "./play.sh ended with status $GAME_STATUS before a window titled Murkhollow appeared"
    sleep 0.1
done
[[ -n "$WID" ]] || fail "no window titled Murkhollow appeared within 9 minutes"
TITLE=$(xdotool getwindowname "$WID")
[[ "$TITLE" == "Murkhollow (Mkh 3.0.8)" ]] || fail "window title '$TITLE'"

frames_drawn 10 || fail "the game did not draw ten frames"
game_ended && fail "the game ended on its own"
close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
status=$GAME_STATUS
(( status == 0 )) || fail "./play.sh ended with status $status"
echo "play command: ok"
