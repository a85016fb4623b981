#!/usr/bin/env bash
# The store in the real game. A copy of GameResources whose entrance room holds a shopkeeper on the tile right of
# the start tile; the game is started with "-console", the tutorial seen, and "screen goto 2" enters a new run.
# Walking right (D) into the keeper must open the store at the right of the screen and the inventory at its left
# (F10 screenshots before and after: the windows' areas change, the floor between them does not); a right click on
# the inventory's cell 0 must move its item into the store's grid (one more good shown there). SIGTERM then ends
# the game with status 0, and statistics.sav counts one sold item or more.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session store_window
tutorial_seen

GAME_FOLDER="$WORK/game"
lay_keeper_content_root "$SOURCE" "$GAME_FOLDER" || fail "the entrance room was not given a keeper"
grep -q '<object name="shopkeeper" type="entity" tx="5" ty="3">' "$GAME_FOLDER/GameResources/database/dungeon_rooms_db.xml" ||
    fail "the keeper does not stand right of the start tile (5, 3)"

SHOT_COUNT=0
# shot: an F10 screenshot, waited for until its log line and file are written; SHOT holds its path.
shot() {
    SHOT_COUNT=$((SHOT_COUNT + 1))
    press_key F10
    wait_for "screenshot $SHOT_COUNT" 30 more_screenshots_than "$((SHOT_COUNT - 1))"
    SHOT="$SHOTS/screenshots$((SHOT_COUNT - 1)).tga"
    wait_for "screenshot file $SHOT_COUNT" 10 test -s "$SHOT"
}

# compare <before> <after>: prints the share (in percent) of pixels that changed between the screenshots in the
# store's area at the right, in the inventory's window at the left (below the first row of the left part of the
# screen that changed nearly whole: the window's top edge) and above the floor between them, then that top edge.
compare() {
    "$PYTHON" - "$HERE/support" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pictures import Changes
changes = Changes(sys.argv[2], sys.argv[3])
top = -1
for y in range(60, 700):
    if sum(1 for x in range(10, 300) if changes.at(x, y)) > 250:
        top = y
        break
inventory = changes.share(10, top + 10, 280, top + 150) if top > 0 else 0
print(changes.share(900, 40, 1260, 500), inventory, changes.share(450, 40, 830, 140), top)
PY
}

# store_goods <file>: how many of the store's cells show a good: cells of the [Store_Menu] layout on the
# "shopkeeper_menu" frame placed at the screen's right, 200 pixels higher than its height above the bottom.
store_goods() {
    "$PYTHON" - "$1" "$GAME_FOLDER/GameResources" <<'PY'
import re, subprocess, sys
shot, root = sys.argv[1], sys.argv[2]
data = subprocess.run(["convert", shot, "-auto-orient", "-depth", "8", "rgb:-"], check=True,
                      stdout=subprocess.PIPE).stdout
sheet = open(root + "/gui/game_menus.sheet").read()
frame = re.search(r'name="shopkeeper_menu"[^>]*width="(\d+)" height="(\d+)"', sheet)
w, h = int(frame.group(1)), int(frame.group(2))
layout = open(root + "/gui/menu_positions.gui").read().split("[Store_Menu]")[1]
def pair(key):
    found = re.search(key + r"\s*=\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)", layout)
    return (float(found.group(1)), float(found.group(2))) if found else (0.0, 0.0)
start, gap = pair("ShopSlotsStart"), pair("ShopSlotsMargin")
left, top = 1280 - w, 720 - (h + 200)
goods = 0
for row in range(6):
    for column in range(5):
        x = int(left + start[0] + (42 + gap[0]) * column)
        y = int(top + start[1] + (42 + gap[1]) * row)
        bright = 0
        for py in range(y + 6, y + 36):
            for px in range(x + 6, x + 36):
                i = (py * 1280 + px) * 3
                if max(data[i], data[i + 1], data[i + 2]) > 80:
                    bright += 1
        goods += bright > 60
print(goods)
PY
}

# inventory_cell_0 <top>: the centre of the inventory's first cell, the window at the screen's left edge with its
# top at the given row: SlotItemsStart of the [Menu_Inventory] layout from there, plus half a cell.
inventory_cell_0() {
    "$PYTHON" - "$1" "$GAME_FOLDER/GameResources/gui/menu_positions.gui" <<'PY'
import re, sys
top = int(sys.argv[1])
text = open(sys.argv[2]).read()
section = text.split("[Menu_Inventory]")[1].split("\n[")[0] if "[Menu_Inventory]" in text else ""
found = re.search(r"SlotItemsStart\s*=\s*(-?[\d.]+)\s*,\s*(-?[\d.]+)", section)
x, y = (float(found.group(1)), float(found.group(2))) if found else (0.0, 0.0)
print(int(x + 21), int(top + y + 21))
PY
}

sold_items() {
    "$PYTHON" -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<i", data, 0)[0]
# "SoldItems" is the 14th statistic.
print(struct.unpack_from("<i", data, 4 + 13 * 4)[0] if count > 13 and len(data) >= 60 else -1)
' "$USER_FOLDER/statistics.sav"
}

cd "$GAME_FOLDER"
enter_run_by_console
# The pointer rests in the top-left corner, away from everything compared.
xdotool mousemove --window "$WID" 5 5
wait_for_frames 10
shot
BEFORE=$SHOT

# Held a moment, as a player walks: the first step meets the keeper.
xdotool keydown --window "$WID" d
sleep 0.6
xdotool keyup --window "$WID" d
sleep 1
wait_for_frames 20
shot
OPENED=$SHOT
read -r store_area inventory_area floor_area inventory_top < <(compare "$BEFORE" "$OPENED")
echo "changed after walking into the keeper: store area $store_area%, inventory area $inventory_area%," \
    "floor between $floor_area%; the inventory's top at $inventory_top"
((store_area > 60)) || fail "the store did not open at the right ($store_area% of its area changed)"
((inventory_area > 60)) || fail "the inventory did not open at the left ($inventory_area% of its area changed)"
((floor_area < 20)) || fail "the floor between the windows changed too ($floor_area%)"
((inventory_top > 0)) || fail "no top edge of the inventory found"

goods_before=$(store_goods "$OPENED")
read -r cell_x cell_y < <(inventory_cell_0 "$inventory_top")
echo "the store shows $goods_before goods; right click on the inventory's cell 0 at ($cell_x, $cell_y)"
((goods_before < 30)) || fail "the store's grid is full before the sale"
xdotool mousemove --window "$WID" "$cell_x" "$cell_y"
wait_for_frames 3
xdotool mousedown --window "$WID" 3
wait_for_frames 3
xdotool mouseup --window "$WID" 3
# The cell's glow in the store fades within a second.
sleep 1.5
xdotool mousemove --window "$WID" 5 5
wait_for_frames 10
shot
goods_after=$(store_goods "$SHOT")
echo "the store shows $goods_after goods after the sale"
((goods_after == goods_before + 1)) || fail "the sold item did not land in the store's grid ($goods_before, then $goods_after)"

end_after_sigterm
sold=$(sold_items)
echo "statistics.sav: $sold items sold"
((sold >= 1)) || fail "statistics.sav counts no sold item ($sold)"
echo "store_window: ok"
