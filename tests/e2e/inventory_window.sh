#!/usr/bin/env bash
# The inventory window in the real game. Started with "-console" and the tutorial seen, "screen goto 2" (the
# in-game screen's number) enters a new run. "I" held down and let go slides the inventory in at the lower left:
# F10 screenshots show its frame where the floor was. A left click on cell 0 opens the properties pop-up below the
# cell with its action buttons; a click on the last of them, "Drop", puts the item on the floor, which changes what
# cell 0 shows. "I" again closes the window, and SIGTERM ends the game with status 0 and no error line in its log.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
KEEP=${3:-}
start_game_session inventory_window
tutorial_seen
cd "$SOURCE"

# Where the window rests on the 1280 x 720 screen: its frame from the layout's picture (340 x 500), at the left edge
# and raised 75 pixels over 5 above the bottom; cell 0 at SlotItemsStart of [Menu_Inventory].
FRAME_X=0
FRAME_Y=140
FRAME_W=340
FRAME_H=500
CELL_X=$((FRAME_X + 23))
CELL_Y=$((FRAME_Y + 250))
CELL=42

# crop_sum <file> <x> <y> <w> <h>: a checksum of the pixels of a rectangle.
crop_sum() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# action_buttons <before> <after>: finds the pop-up's action buttons in the part of the screen that changed below
# cell 0: each button's top edge is a gold line 40 to 120 pixels long. Prints the number of buttons and the centre
# of the last one (the rightmost of the lowest row), or "0 0 0".
action_buttons() {
    "$PYTHON" - "$1" "$2" "$CELL_X" "$((CELL_Y + CELL))" <<'PY'
import subprocess, sys
def pixels(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
before, after = pixels(sys.argv[1]), pixels(sys.argv[2])
x_start, y_start = int(sys.argv[3]), int(sys.argv[4])
def pixel(data, x, y):
    i = (y * 1280 + x) * 3
    return data[i], data[i + 1], data[i + 2]
def gold(p):
    r, g, b = p
    return r > 170 and g > 130 and b < 150 and r > b + 60
runs = []
for y in range(y_start, min(y_start + 300, 720)):
    x = x_start
    while x < min(x_start + 500, 1280):
        if gold(pixel(after, x, y)) and not gold(pixel(before, x, y)):
            end = x
            while end < 1280 and gold(pixel(after, end, y)):
                end += 1
            if 40 <= end - x <= 120:
                runs.append((y, x, end))
            x = end
        x += 1
# A button's top edge is the first of its lines: drop lines right under another of the same span.
tops = [r for r in runs if not any(o[0] in (r[0] - 1, r[0] - 2) and abs(o[1] - r[1]) <= 2 for o in runs)]
# And its bottom edge, about 24 pixels lower, is no top either.
tops = [r for r in tops if not any(20 <= r[0] - o[0] <= 28 and abs(o[1] - r[1]) <= 2 for o in tops)]
if not tops:
    print(0, 0, 0)
else:
    last = max(tops, key=lambda r: (r[0], r[1]))
    print(len(tops), (last[1] + last[2]) // 2, last[0] + 13)
PY
}

# click <x> <y>: the left button pressed and let go there, each held for whole frames of the game.
click() {
    xdotool mousemove --window "$WID" "$1" "$2"
    wait_for_frames 2
    xdotool mousedown --window "$WID" 1
    wait_for_frames 2
    xdotool mouseup --window "$WID" 1
    wait_for_frames 3
}

# park_pointer: the pointer (the game draws its own cursor) away from every part that is measured.
park_pointer() {
    xdotool mousemove --window "$WID" 900 100
    wait_for_frames 3
}

enter_run_by_console
park_pointer

screenshot closed
read -r rim_closed inside_closed < <(frame_pixels "$SHOT")
CLOSED=$SHOT
echo "closed: frame rim $rim_closed, frame body $inside_closed"

toggle_window i
screenshot opened
OPENED=$SHOT
read -r rim_open inside_open < <(frame_pixels "$SHOT")
echo "opened: frame rim $rim_open, frame body $inside_open"
((rim_open > 1000 && inside_open > 200)) || fail "no inventory frame at the lower left ($rim_open, $inside_open)"
((rim_closed < rim_open / 4)) || fail "the frame's rim was there before the window opened ($rim_closed)"
[[ "$(crop_sum "$CLOSED" "$CELL_X" "$CELL_Y" "$CELL" "$CELL")" != "$(crop_sum "$OPENED" "$CELL_X" "$CELL_Y" "$CELL" "$CELL")" ]] ||
    fail "cell 0 shows what the floor showed"

click $((CELL_X + CELL / 2)) $((CELL_Y + CELL / 2))
park_pointer
screenshot popup
read -r buttons drop_x drop_y < <(action_buttons "$OPENED" "$SHOT")
echo "pop-up: $buttons action buttons, the last at ($drop_x, $drop_y)"
((buttons >= 2)) || fail "no pop-up with its action buttons below cell 0 ($buttons buttons)"

click "$drop_x" "$drop_y"
park_pointer
screenshot dropped
[[ "$(crop_sum "$OPENED" "$CELL_X" "$CELL_Y" "$CELL" "$CELL")" != "$(crop_sum "$SHOT" "$CELL_X" "$CELL_Y" "$CELL" "$CELL")" ]] ||
    fail "cell 0 shows the same after Drop"
read -r buttons _ _ < <(action_buttons "$OPENED" "$SHOT")
((buttons == 0)) || fail "the pop-up stayed open after Drop ($buttons buttons)"

expect_window_closed i "$rim_open"

end_after_sigterm
no_error_lines
echo "inventory_window: ok"
