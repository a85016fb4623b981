#!/usr/bin/env bash
# The run's interface after the window is made smaller, as a window manager resizes it, and the map window at both
# sizes. The content is that of tests/e2e/fixtures/whole_run/ with two potions laid on the tile above the start
# in the mansion's entrance room; the adventure log is on and the tutorial seen. "-console" and "screen goto 2" enter a run
# in the mansion.
#   1. At 1280 x 720 "M" opens the map window, much larger than the corner map, its title "Floor 1" centred over it.
#   2. The window is resized to 1000 x 600 from outside (xdotool), and W and P pick the potions up one by one, each
#      writing a line in the log's teal: the log is laid out again for the new size, so its newest line is seen at
#      the new bottom, not cut off below the window. The map window fits the lower screen whole.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session hud_after_resize
cat >> "$SETTINGS" <<'INI'
shown_tutorials=1;
show_sticky_minimap=1;
sticky_minimap_zoom=1.0;
show_adventure_log=1;
INI

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
ROOMS="$WORK/root/GameResources/database/dungeon_rooms_db.xml"
sed -i 's|^\( *\)<room name="entrance" \(.*\)$|&\n\1  <object name="hp_bottle" type="item" tx="4" ty="2"/>\n\1  <object name="mana_bottle" type="item" tx="4" ty="2"/>|' \
    "$ROOMS"
(($(grep -c 'type="item" tx="4" ty="2"' "$ROOMS") == 2)) || fail "the potions were not laid in the entrance room"
cd "$WORK/root"

# counts <name> <kind> <x0> <y0> <x1> <y1>: pixel_counts of the grab, for the kinds of this script: teal (the log's
# pick-up lines), steel (the map frame's rim), white (the map's title).
counts() {
    local name=$1 kind=$2
    shift 2
    convert "$WORK/$name.png" -depth 8 rgb:- | "$PYTHON" -c '
import sys
kind = sys.argv[1]
width = int(sys.argv[2])
x0, y0, x1, y1 = map(int, sys.argv[3:7])
data = sys.stdin.buffer.read()
tests = {
    "teal": lambda r, g, b: r <= 40 and 80 <= g <= 120 and 80 <= b <= 120 and abs(g - b) <= 12,
    "steel": lambda r, g, b: 125 <= r <= 200 and 130 <= g <= 210 and 140 <= b <= 225 and b >= r,
    "white": lambda r, g, b: min(r, g, b) > 225,
}
test = tests[kind]
found = 0
xs = []
for y in range(y0, y1):
    row = data[y * width * 3:(y + 1) * width * 3]
    for x in range(x0, x1):
        if test(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]):
            found += 1
            xs.append(x)
# The count, then the leftmost, rightmost and mean columns of what was found.
if xs:
    print(found, min(xs), max(xs), sum(xs) // len(xs))
else:
    print(0, -1, -1, -1)
' "$kind" "$(identify -format '%w' "$WORK/$name.png")" "$@"
}

enter_run_by_console

# The map window at 1280 x 720: its rim's extent and its title's middle.
xdotool mousemove --window "$WID" 640 700
hold m
grab map_720 10
read -r rim left right _ < <(counts map_720 steel 150 20 1130 700)
read -r title _ _ title_middle < <(counts map_720 white 390 90 890 175)
echo "map window at 1280 x 720: rim of $rim pixels from column $left to $right; title of $title pixels around" \
    "column $title_middle"
((right - left > 2 * 210)) || fail "the map window is not larger than twice the corner map ($left to $right)"
((title > 100 && title_middle > 600 && title_middle < 680)) || fail "the map's title is not centred ($title_middle)"
hold m

xdotool windowsize "$WID" 1000 600
wait_for_window_size "$WID" 1000x600 || fail "the window did not take the new size ($WINDOW_SIZE)"
wait_for "the resize in the log" 30 grep -q 'Window resized: (1000x600)' "$LOG"
grab before_lines 20
# Up onto the potions' tile (the walls stop the step there), then P for each.
hold w
for potion in 1 2; do
    hold p
done
grab lines_600 10
# The box is 400 wide below 1280 pixels, centred on the screen, its bottom on the screen's: the newest line lies in
# its lowest 40 rows.
read -r teal_before _ < <(counts before_lines teal 300 560 700 600)
read -r teal_600 _ < <(counts lines_600 teal 300 560 700 600)
echo "at 1000 x 600: $teal_before teal pixels in the lowest rows of the bottom middle before the pick-ups," \
    "$teal_600 after"
((teal_600 > teal_before + 100)) || fail "the log's newest line is not at the bottom of the resized window"

hold m
grab map_600 10
read -r rim left right _ < <(counts map_600 steel 100 0 900 600)
read -r top_edge _ < <(counts map_600 steel 0 0 1000 12)
read -r bottom_edge _ < <(counts map_600 steel 0 588 1000 600)
echo "map window at 1000 x 600: rim of $rim pixels from column $left to $right, $top_edge at the top edge," \
    "$bottom_edge at the bottom"
((right - left > 2 * 190)) || fail "the map window is not larger than twice the corner map at 1000 x 600"
((top_edge == 0 && bottom_edge == 0)) || fail "the map window's frame runs past the screen's top or bottom edge"
hold m

end_after_sigterm
echo "hud_after_resize: ok"
