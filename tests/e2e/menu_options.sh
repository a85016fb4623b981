#!/usr/bin/env bash
# The main menu's background and option windows in the real game, with the settings of game_session.sh (1280x720,
# fullscreen=0, disable_in_background=0). The background: two starts, one with light_effects=1 and one with
# light_effects=0; on "MainScreen" the corners of the lit picture are darker than those of the unlit one (the light
# falls only around the assassin); R swaps the heroes' pixel sprites for their large portraits, which fills the
# band of the heroes with colour. SIGTERM then ends the game with status 0. Screens are followed through the log's
# "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session menu_options
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
SETTINGS="$USER_FOLDER/config.ini"
echo "shown_tutorials=1;" >> "$SETTINGS"
cd "$SOURCE"

shots_taken() {
    { grep -o 'Saved snapshot at' "$LOG" 2>/dev/null || true; } | wc -l
}

# screenshot: takes an F10 screenshot and sets SHOT to its file once the game has written it whole.
screenshot() {
    local before
    before=$(shots_taken)
    press_key F10
    wait_for "screenshot $before" 30 test "$(shots_taken)" -gt "$before"
    SHOT=$(ls -t "$SHOTS"/screenshots*.tga | head -n 1)
}

# corners <file>: the mean brightness (0..255, over the three channels) of three 40 x 40 corners of the screenshot:
# top left, top right and bottom left (the version label sits in the bottom-right one).
corners() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width, height, side = 1280, 720, 40
total = count = 0
for x0, y0 in ((0, 0), (width - side, 0), (0, height - side)):
    for y in range(y0, y0 + side):
        for x in range(x0, x0 + side):
            i = (y * width + x) * 3
            total += data[i] + data[i + 1] + data[i + 2]
            count += 3
print(total // count)
'
}

# colourful <file>: the pixels of the band where the heroes stand (the bottom 170 rows) whose channels differ by
# more than 60: the heroes' clothes, against the grey-green ground and grass.
colourful() {
    convert "$1" -auto-orient -crop 1280x170+0+550 -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
found = 0
for i in range(0, len(data) - 2, 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    found += max(r, g, b) - min(r, g, b) > 60
print(found)
'
}

# enter_main_menu <light_effects>: starts the game with that setting and waits on the main menu, the pointer resting
# at the window's centre (the background's parallax follows it, and the cursor is drawn there).
enter_main_menu() {
    sed -i '/^light_effects=/d' "$SETTINGS"
    echo "light_effects=$1;" >> "$SETTINGS"
    rm -f "$LOG"
    start_game "$GAME"
    wait_for_game_window
    wait_for "press-start screen" 120 entered PressStartScreenName
    press_key Return
    wait_for "main menu" 60 entered MainScreen
    xdotool mousemove --window "$WID" 640 360
    wait_for_frames 10
}

# The background, lit and unlit.
enter_main_menu 1
screenshot
LIT=$(corners "$SHOT")
end_after_sigterm

enter_main_menu 0
screenshot
UNLIT=$(corners "$SHOT")
echo "corner brightness: $LIT with light effects, $UNLIT without"
((UNLIT > 15)) || fail "the unlit background has black corners ($UNLIT)"
((LIT * 2 < UNLIT)) || fail "the light effects did not darken the corners ($LIT with, $UNLIT without)"

# R swaps the pixel heroes for their portraits. Typed in step with the game's frames rather than held 300 ms: on a
# busy machine a hold can outlast the X server's autorepeat delay, and a repeated R would swap them back.
before=$(colourful "$SHOT")
press_key r
wait_for_frames 5
screenshot
after=$(colourful "$SHOT")
echo "colourful pixels where the heroes stand: $before before R, $after after"
((after > 2 * before && after > 5000)) || fail "R did not show the heroes' portraits ($before, then $after pixels)"
end_after_sigterm
echo "menu_options: ok"
