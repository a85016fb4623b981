#!/usr/bin/env bash
# A FIFO where the game reads a file of its own once hung it for ever: at config.ini no window appeared, at stats.sav
# the window never reached the press-start screen, at a save's preview Continue froze. Three starts, one FIFO each
# (nobody ever writes to them): each start must reach the press-start screen within the usual time and name the
# refused file in its log exactly once; in the third, Continue shows the load dialog (without the picture) and the
# save still loads. SIGTERM then ends each start with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session own_files
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
cp "$USER_FOLDER/config.ini" "$WORK/config.ini"

# refusals_of <path>: how many log lines refuse the file at path.
refusals_of() {
    grep -cF "Not reading $1: it is not a regular file" "$LOG" 2>/dev/null || true
}

# start_with_fifo_at <path> <refusals>: a FIFO in the file's place, then a start that must reach the press-start
# screen having refused the FIFO that many times (a preview is read only by the load dialog).
start_with_fifo_at() {
    local fifo=$1 expected=$2
    rm -f "$LOG" "$fifo"
    mkfifo "$fifo"
    start_game "$GAME"
    wait_for_game_window
    wait_for "splash screen" 60 entered SplashScreen
    wait_for "press-start screen" 12 entered PressStartScreenName
    local count
    count=$(refusals_of "$fifo")
    [[ "$count" == "$expected" ]] || fail "$fifo is refused $count times at the press-start screen, not $expected"
    echo "own_files: FIFO at $(basename "$fifo"): press-start reached, refused $count times so far"
}

cd "$SOURCE"

# Start 1: config.ini. Without settings the game opens full screen at the desktop's size, the X server's 1280x720.
start_with_fifo_at "$USER_FOLDER/config.ini" 1
end_after_sigterm
rm -f "$USER_FOLDER/config.ini"
cp "$WORK/config.ini" "$USER_FOLDER/config.ini"

# Start 2: the achievements' stats.sav.
start_with_fifo_at "$USER_FOLDER/stats.sav" 1
end_after_sigterm
[[ -f "$USER_FOLDER/stats.sav" ]] || fail "no stats.sav written over the FIFO at shut-down"

# Start 3: a save whose preview is a FIFO. Continue opens the load dialog, which reads the preview.
cp "$SOURCE/tests/e2e/fixtures/saves/valid.save" "$USER_FOLDER/valid.save"
start_with_fifo_at "$USER_FOLDER/valid.thumb" 0
press_key Return
wait_for "main menu" 30 entered MainScreen
wait_for_frames 5
press_key Return
wait_for "the preview refused" 30 test "$(refusals_of "$USER_FOLDER/valid.thumb")" -ge 1
wait_for_slide
press_key Left Return
wait_for "game screen" 60 entered GameScreen
count=$(refusals_of "$USER_FOLDER/valid.thumb")
[[ "$count" == 1 ]] || fail "the preview is refused $count times, not once"
end_after_sigterm
echo "own_files: ok"
