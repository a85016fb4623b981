#!/usr/bin/env bash
# The map of the floor in the real game. Started with "-console", the tutorial seen and the corner map on,
# "screen goto 2" enters a new run. F10 screenshots must show the corner map's steel rim at the top right; "M" opens
# the map window at the screen's centre (its rim around the middle, none at the corner any more); the wheel over it
# zooms, which changes its picture; "M" again closes it and the corner map is back. A second run with an enormous
# "minimap" setting must log the texture size it used instead, open the map all the same and end with status 0 on
# SIGTERM, like the first.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session minimap
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
SETTINGS="$USER_FOLDER/config.ini"
{
    echo "shown_tutorials=1;"
    echo "show_sticky_minimap=1;"
    echo "sticky_minimap_zoom=1.0;"
} >> "$SETTINGS"
cd "$SOURCE"

# rims <file>: the counts of steel-rim pixels in the top-right corner (where the corner map sits) and in the
# middle ring of the screen (where the opened map's frame sits), then of pixels in the middle square.
rims() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width = 1280
def pixel(x, y):
    i = (y * width + x) * 3
    return data[i], data[i + 1], data[i + 2]
def steel(p):
    r, g, b = p
    return 125 <= r <= 185 and 130 <= g <= 190 and 140 <= b <= 205 and b >= r
def count(x0, y0, x1, y1, test):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if test(pixel(x, y)))
# The window: a 480-pixel map in a frame of 528 centred on (640, 360); the band between them holds the rim.
ring = lambda p: steel(p)
middle = count(360, 80, 920, 640, ring) - count(400, 120, 880, 600, ring)
print(count(1040, 0, 1280, 240, steel), middle)
'
}

# grey_cells <file>: the pixels of the map's middle square in the grey of its floor cells in view, which zooming
# in makes larger. The square (rows 300 to 469) leaves out the rows above it: a hero left idle for 50 s says a line
# in a balloon above his head (rows 250 to 275), whose dark band is as grey as the cells, and on a busy machine a
# run reaches the map that late.
grey_cells() {
    convert "$1" -auto-orient -crop 220x170+530+300 -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
found = 0
for i in range(0, len(data), 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    if 38 <= r <= 66 and abs(r - g) <= 6 and abs(g - b) <= 6:
        found += 1
print(found)
'
}

enter_run() {
    # Each run's log of its own, read from its start.
    rm -f "$LOG"
    enter_run_by_console
    wait_for_frames 10
}

enter_run
take_screenshot
read -r corner middle < <(rims "$SHOT")
echo "corner map: rim at the corner $corner, in the middle $middle"
((corner > 1000)) || fail "no corner map at the top right ($corner rim pixels)"
((middle < 1000)) || fail "a map frame in the middle before the map was opened ($middle rim pixels)"

# The pointer rests over the map from here on, so that both pictures of it have the cursor in the same place.
xdotool mousemove --window "$WID" 640 360
press_key m
wait_for_frames 5
take_screenshot
OPENED=$SHOT
read -r corner middle < <(rims "$OPENED")
echo "opened: rim at the corner $corner, in the middle $middle"
((middle > 1000)) || fail "the opened map is not at the screen's centre ($middle rim pixels)"
((corner < 1000)) || fail "the corner map still shows while the window is open ($corner rim pixels)"

# Two notches of the wheel up over the map zoom it in.
xdotool click --window "$WID" 4
wait_for_frames 3
xdotool click --window "$WID" 4
wait_for_frames 5
take_screenshot
before=$(grey_cells "$OPENED")
after=$(grey_cells "$SHOT")
echo "grey cells in the middle: $before before the wheel, $after after"
((after > 2 * before && after > 1000)) || fail "the wheel did not zoom the map in ($before, then $after grey pixels)"

press_key m
wait_for_frames 5
take_screenshot
read -r corner middle < <(rims "$SHOT")
echo "closed: rim at the corner $corner, in the middle $middle"
((middle < 1000)) || fail "the map window did not close ($middle rim pixels)"
((corner > 1000)) || fail "the corner map did not come back ($corner rim pixels)"
end_after_sigterm

# An enormous texture setting: the map takes what it can hold.
sed -i 's/^minimap=.*$/minimap=100000000;/' "$SETTINGS"
grep -q '^minimap=100000000;' "$SETTINGS" || echo "minimap=100000000;" >> "$SETTINGS"
enter_run
wait_for "the texture size log line" 30 grep -q 'MiniMap texture size 100000000 lowered to' "$LOG"
press_key m
wait_for_frames 5
take_screenshot
read -r corner middle < <(rims "$SHOT")
echo "second run, opened: rim at the corner $corner, in the middle $middle"
((middle > 1000)) || fail "the map did not open with the enormous texture setting ($middle rim pixels)"
end_after_sigterm
grep -q '^minimap=100000000;' "$SETTINGS" || fail "the stored setting was changed"
echo "minimap: ok"
