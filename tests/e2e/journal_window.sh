#!/usr/bin/env bash
# The journal window in the real game. Started with "-console" and the tutorial seen, "screen goto 2" (the in-game
# screen's number) enters a new run. "Q" held down and let go slides the journal up to the screen's centre: F10
# screenshots show its frame where the floor was. "Q" again closes it, and SIGTERM ends the game with status 0 and
# no error line in its log.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}
KEEP=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session journal_window
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
cd "$SOURCE"

# Where the window rests on the 1280 x 720 screen: its frame, the "journal_menu" picture 460 wide set to 500 high,
# centred 10 pixels above the screen's centre.
FRAME_W=460
FRAME_H=500
FRAME_X=$((640 - FRAME_W / 2))
FRAME_Y=$((350 - FRAME_H / 2))

# screenshot <name>: takes an F10 screenshot and sets SHOT to it, as a PNG named after the step.
screenshot() {
    take_screenshot "$1"
    convert "$SHOT" -auto-orient "$WORK/$1.png"
    SHOT="$WORK/$1.png"
    [[ -z "$KEEP" ]] || cp "$SHOT" "$KEEP/"
}

# frame_pixels <file>: of the window's frame, the pixels of its gold rim along the left, right and bottom edges,
# then of the dark body inside the top rim.
frame_pixels() {
    convert "$1" -depth 8 rgb:- | "$PYTHON" -c '
import sys
x0, y0, w, h = (int(v) for v in sys.argv[1:5])
data = sys.stdin.buffer.read()
def pixel(x, y):
    i = (y * 1280 + x) * 3
    return data[i], data[i + 1], data[i + 2]
def gold(p):
    r, g, b = p
    return r > 150 and g > 110 and b < 140 and r > b + 50
def body(p):
    r, g, b = p
    return 20 <= r <= 60 and 15 <= g <= 50 and 25 <= b <= 65 and b >= g
rim = sum(gold(pixel(x, y)) for y in range(y0 + 20, y0 + h - 20) for x in (x0 + 3, x0 + 4, x0 + w - 4, x0 + w - 5))
rim += sum(gold(pixel(x, y)) for x in range(x0 + 20, x0 + w - 20) for y in (y0 + h - 4, y0 + h - 5))
inside = sum(body(pixel(x, y)) for x in range(x0 + 170, x0 + 260) for y in range(y0 + 8, y0 + 11))
print(rim, inside)
' "$FRAME_X" "$FRAME_Y" "$FRAME_W" "$FRAME_H"
}

# toggle_journal: "Q" held down for a moment and let go; then the slide's quarter of a second passes.
toggle_journal() {
    xdotool keydown --window "$WID" q
    sleep 0.3
    wait_for_frames 2
    xdotool keyup --window "$WID" q
    wait_for_frames 2
    sleep 0.5
    wait_for_frames 5
}

start_game "$GAME" -console
wait_for_game_window
goto_game_by_console
wait_for "the in-game screen" 120 entered GameScreen
wait_for "a saved run" 120 test -s "$USER_FOLDER/savefile_01.save"
press_key grave
sleep 1
xdotool mousemove --window "$WID" 1200 40
wait_for_frames 3

screenshot closed
read -r rim_closed inside_closed < <(frame_pixels "$SHOT")
echo "closed: frame rim $rim_closed, frame body $inside_closed"

toggle_journal
screenshot opened
read -r rim_open inside_open < <(frame_pixels "$SHOT")
echo "opened: frame rim $rim_open, frame body $inside_open"
((rim_open > 1000 && inside_open > 200)) || fail "no journal frame at the screen's centre ($rim_open, $inside_open)"
((rim_closed < rim_open / 4)) || fail "the frame's rim was there before the window opened ($rim_closed)"

toggle_journal
screenshot closed_again
read -r rim_again _ < <(frame_pixels "$SHOT")
echo "closed again: frame rim $rim_again"
((rim_again < rim_open / 4)) || fail "the window did not close ($rim_again rim pixels)"

end_after_sigterm
# Error lines are the red ones.
errors=$(grep 'color="#FF0000"' "$LOG" | sed -e 's/<[^>]*>//g' || true)
[[ -z "$errors" ]] || fail "error lines in the log: $(head -n 5 <<< "$errors")"
echo "journal_window: ok"
