#!/usr/bin/env bash
# Starts the real game with "-console", types "screen goto 5" (the intro's screen) and walks through the story with
# Enter held for 300 ms each time: page 1 (the boss over the story, lit around the centre), the campfire (its
# title goes by itself within 3 s; then the fire lights the middle and the corners stay dark), page 3 (the
# building in the middle) and the generating label, after which the in-game screen is entered exactly once. A page
# that went by itself before it could be shot (a busy machine) is said and passed over.
# SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/support/screen_checks.sh"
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

# page3_shown: takes a screenshot and says whether it shows page 3; fails once the in-game screen was entered (an
# Enter meant for a page that had gone passed page 3 by).
page3_shown() {
    entered GameScreen && fail "page 3 was passed by: the page an Enter was meant for had gone by itself"
    take_screenshot "page 3"
    [[ "$(intro_page "$SHOT")" == page3 ]]
}

cd "$SOURCE"
start_game "$GAME" -console
wait_for_game_window

goto_screen_by_console 5
wait_for "the intro" 60 grep -q 'Entering Screen: IntroScreen' "$LOG"
press_key grave
# The story's pages keep time, not frames: page 1 gives way to the campfire's title by itself after 13 s, the title
# to the talk 2 s later, and the talk ends by itself about 30 s after it starts, on page 3, which waits for Enter.
# The time the intro took to load counts too (the first frame's elapsed time holds it). So on a busy machine page 1
# may be gone before it can be shot, and a late Enter would skip a page too many. Hence: waits before a shot in
# seconds, Enter right after the shot that shows its page, Enter on the talk only early in it, and a page gone by
# itself is said and passed over, never pressed on; page 3 is waited for.
sleep 1.5

take_screenshot "page 1"
page=$(intro_page "$SHOT")
talk_young=0
if [[ "$page" == page1 ]]; then
    hold_enter
    talk_from=$SECONDS
    read -r middle corners < <(lit "$SHOT")
    echo "page 1: lit middle $middle, corners $corners"
    ((middle > 1500)) || fail "page 1 is not lit around the centre ($middle)"
    sleep 3
    take_screenshot "campfire"
    ((SECONDS - talk_from < 15)) && talk_young=1
    page=$(intro_page "$SHOT")
    if [[ "$page" == page1 ]]; then
        fail "Enter did not leave page 1"
    fi
else
    echo "page 1 had gone by itself when it was shot (the $page showed)"
fi
if [[ "$page" == campfire ]]; then
    ((talk_young)) && hold_enter
    read -r middle corners < <(lit "$SHOT")
    echo "campfire: lit middle $middle, corners $corners"
    ((middle > 1500)) || fail "the campfire is not lit at the fire ($middle)"
    ((corners < 100)) || fail "the campfire's corners are lit ($corners)"
else
    echo "the campfire's talk had ended by itself when it was shot"
fi

wait_for "page 3" 120 page3_shown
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
