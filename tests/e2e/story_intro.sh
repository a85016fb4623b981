#!/usr/bin/env bash
# Starts the real game with "-console", types "screen goto 5" (the intro's screen) and walks through the story with
# Enter held for 300 ms each time: page 1 (the boss over the story, lit around the centre), the campfire (its
# title goes by itself within 3 s; then the fire lights the middle and the corners stay dark), page 3 (the
# building in the middle) and the generating label, after which the in-game screen is entered exactly once.
# SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session story_intro
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

# hold_enter: Enter held as a player presses it (hold_key), then three frames.
hold_enter() {
    hold_key Return || fail "Enter could not be held in the game's window"
    wait_for_frames 3
}

SHOT_COUNT=0
# shot <name>: an F10 screenshot, waited for until its log line is written; SHOT holds its path.
shot() {
    press_key F10
    SHOT_COUNT=$((SHOT_COUNT + 1))
    wait_for "screenshot $1" 30 more_screenshots_than "$((SHOT_COUNT - 1))"
    SHOT="$SHOTS/screenshots$((SHOT_COUNT - 1)).tga"
    wait_for "screenshot file $1" 10 test -s "$SHOT"
}

# lit <file>: the count of lit pixels around the centre, then in the four corners, of a 1280 x 720 screenshot.
lit() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width = 1280
def count(x0, y0, x1, y1):
    found = 0
    for y in range(y0, y1):
        row = data[y * width * 3:(y + 1) * width * 3]
        for x in range(x0, x1):
            if max(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]) > 40:
                found += 1
    return found
print(count(540, 260, 740, 460), count(0, 0, 120, 80) + count(1160, 0, 1280, 80) + count(0, 640, 120, 720) +
      count(1160, 640, 1280, 720))
'
}

cd "$SOURCE"
start_game "$GAME" -console
wait_for_game_window

goto_screen_by_console 5
wait_for "the intro" 60 grep -q 'Entering Screen: IntroScreen' "$LOG"
press_key grave
# The story's pages keep time, not frames: page 1 gives way to the campfire's title by itself after 13 s, and the
# title to the talk 2 s later; the talk ends by itself about 30 s after it starts, on page 3. So the waits before a
# shot are in seconds (page 1's picture grows for one), and Enter goes right after the shot, before the shot is
# looked at: slow frames and checks on a busy machine must not let a page run out before the key that leaves it.
sleep 1.5

shot "page 1"
hold_enter
read -r middle corners < <(lit "$SHOT")
echo "page 1: lit middle $middle, corners $corners"
((middle > 1500)) || fail "page 1 is not lit around the centre ($middle)"

sleep 3
shot "campfire"
hold_enter
read -r middle corners < <(lit "$SHOT")
echo "campfire: lit middle $middle, corners $corners"
((middle > 1500)) || fail "the campfire is not lit at the fire ($middle)"
((corners < 100)) || fail "the campfire's corners are lit ($corners)"
# Page 3 is lit in the middle too and dark at the corners, but its ground is a dark grey where the campfire's is black.
ground=$(convert "$SHOT" -auto-orient -crop 120x80+0+0 +repage -colorspace gray -format '%[fx:int(255*mean)]' info:)
((ground < 8)) || fail "page 3 shows instead of the campfire (a grey ground: $ground)"

wait_for_frames 10
entered GameScreen && fail "page 3 was passed by: the campfire's talk ended before Enter reached it"
shot "page 3"
read -r middle corners < <(lit "$SHOT")
echo "page 3: lit middle $middle, corners $corners"
((middle > 1500)) || fail "page 3 shows no building in the middle ($middle)"

hold_enter
wait_for "the in-game screen" 180 grep -q 'Entering Screen: GameScreen' "$LOG"
wait_for_frames 10
entered=$(grep -o 'Entering Screen: GameScreen' "$LOG" | wc -l)
((entered == 1)) || fail "the in-game screen was entered $entered times"

end_after_sigterm
echo "story_intro: ok"
