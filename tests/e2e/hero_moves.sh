#!/usr/bin/env bash
# Plays a run with the keyboard and the mouse and checks where the hero stands in the saves the game writes. The
# game is started with "-console" and the tutorial seen, and "screen goto 2" enters a new run, which is saved at
# once. From that save (the hero's floor and tile in the header, that floor's cells and object records) a direction
# is chosen whose neighbour is plain floor with nothing on it. Holding that key (down, a pause, up) and pressing F5
# must save the hero further that way; a left click on a free neighbour must then move the hero onto it (F5 again).
# Escape pauses, and F5 while paused must leave the save as it was. SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session hero_moves
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SAVE="$USER_FOLDER/savefile_01.save"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
# The floor is drawn at the default game scale: 24-pixel tiles three times as large, the hero at the middle.
TILE_ON_SCREEN=72

saves_logged() {
    grep -Eo 'Took [0-9.]+ms to write savefile_01' "$LOG" 2>/dev/null | wc -l
}

more_saves_than() {
    (($(saves_logged) > $1))
}

# read_save <what>: "tile" prints the hero's tile; "free" prints the directions (up, down, left, right, in that
# order) whose neighbour is plain floor that nothing occupies and no object record names.
read_save() {
    "$PYTHON" - "$SAVE" "$1" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
pos = 0
def i32():
    global pos
    value = struct.unpack_from("<i", data, pos)[0]
    pos += 4
    return value
def text():
    global pos
    n = i32()
    value = data[pos:pos + n].decode("utf-8", "replace")
    pos += n
    return value
def skip(n):
    global pos
    pos += n
def pairs():
    for _ in range(i32()):
        text(); text()
i32(); text(); text(); skip(4 * 5); skip(4)
floor_index, hero_x, hero_y = i32(), i32(), i32()
skip(4)
skip(4 * 7)
for _ in range(i32()):
    skip(8)
for _ in range(i32()):
    skip(4); skip(i32() * 16)
for _ in range(i32()):
    text(); skip(i32() * 4 + 4)
for _ in range(i32()):
    text()
for _ in range(i32()):
    text(); skip(4)
floors = i32()
if text() == "custom":
    for _ in range(6):
        text()
    for _ in range(i32()):
        skip(8); text()
    skip(4)
for f in range(floors):
    number, _, width, height, _ = i32(), i32(), i32(), i32(), i32()
    text(); skip(1)
    cells = {}
    for y in range(height):
        for x in range(width):
            cells[(x, y)] = (chr(data[pos]), data[pos + 2] == ord("1"))
            skip(5)
    stairs = set()
    for _ in range(i32()):
        sx, sy = i32(), i32(); skip(16)
        stairs.add((sx, sy))
    if i32() == 1:
        for _ in range(width * height):
            flag = data[pos]
            skip(1)
            if flag == ord("1"):
                skip(1)
    taken = set()
    for _ in range(i32()):
        ox, oy = struct.unpack_from("<bb", data, pos + 1)
        skip(3); text(); pairs()
        taken.add((ox, oy))
    if f != floor_index:
        continue
    if sys.argv[2] == "tile":
        print(hero_x, hero_y)
        sys.exit(0)
    free = []
    for name, dx, dy in (("up", 0, -1), ("down", 0, 1), ("left", -1, 0), ("right", 1, 0)):
        at = (hero_x + dx, hero_y + dy)
        letter, occupied = cells.get(at, ("#", True))
        if letter == "." and not occupied and at not in taken and at not in stairs:
            free.append(name)
    print(" ".join(free))
    sys.exit(0)
sys.exit("the hero's floor is not in the save")
EOF
}

# step_of <direction>: prints dx dy.
step_of() {
    case $1 in
    up) echo "0 -1" ;;
    down) echo "0 1" ;;
    left) echo "-1 0" ;;
    right) echo "1 0" ;;
    esac
}

# save_now: F5, then waits for the new save's log line.
save_now() {
    local before
    before=$(saves_logged)
    press_key F5
    wait_for "save after F5" 60 more_saves_than "$before"
}

cd "$SOURCE"
start_game "$GAME" -console
wait_for_game_window
goto_game_by_console
wait_for "save game" 120 test -s "$SAVE"
wait_for "log line of the save" 30 grep -Eq 'Took [0-9.]+ms to write savefile_01' "$LOG"
press_key grave
wait_for_frames 5

read -r start_x start_y < <(read_save tile)
read -r -a free < <(read_save free)
((${#free[@]} > 0)) || fail "no free neighbour of the hero at ($start_x, $start_y) in the first save"
direction=${free[0]}
read -r dx dy < <(step_of "$direction")
declare -A KEY_OF=([up]=w [down]=s [left]=a [right]=d)
echo "hero at ($start_x, $start_y); holding ${KEY_OF[$direction]} to go $direction"

xdotool keydown --window "$WID" "${KEY_OF[$direction]}"
sleep 0.6
xdotool keyup --window "$WID" "${KEY_OF[$direction]}"
sleep 1
wait_for_frames 5
save_now
read -r held_x held_y < <(read_save tile)
echo "after holding: ($held_x, $held_y)"
along=$(((held_x - start_x) * dx + (held_y - start_y) * dy))
across=$(((held_x - start_x) * dy + (held_y - start_y) * dx))
((along >= 1 && across == 0)) || fail "the hero went from ($start_x, $start_y) to ($held_x, $held_y), not $direction"

read -r -a free < <(read_save free)
((${#free[@]} > 0)) || fail "no free neighbour of the hero at ($held_x, $held_y)"
direction=${free[0]}
read -r dx dy < <(step_of "$direction")
# The camera glides onto the hero: the middle of the window is the hero's tile.
click_x=$((640 + dx * TILE_ON_SCREEN))
click_y=$((360 + dy * TILE_ON_SCREEN))
# A click that comes while the game still plays out the turn before it (the monsters' moves after the walk, on a
# busy machine) goes unheeded, as it would for a player, who clicks again: so does this script, twice at most. A late
# first click cannot carry the hero further, as the second then falls on the hero's own tile.
for attempt in 1 2 3; do
    echo "clicking the $direction neighbour at ($click_x, $click_y) (attempt $attempt)"
    xdotool mousemove --window "$WID" "$click_x" "$click_y"
    wait_for_frames 3
    xdotool mousedown --window "$WID" 1
    wait_for_frames 3
    xdotool mouseup --window "$WID" 1
    sleep 1
    wait_for_frames 5
    save_now
    read -r click_tile_x click_tile_y < <(read_save tile)
    echo "after the click: ($click_tile_x, $click_tile_y)"
    ((click_tile_x == held_x && click_tile_y == held_y)) || break
done
((click_tile_x == held_x + dx && click_tile_y == held_y + dy)) ||
    fail "the click moved the hero from ($held_x, $held_y) to ($click_tile_x, $click_tile_y)"

cp "$SAVE" "$WORK/before_pause.save"
saves=$(saves_logged)
press_key Escape
wait_for_frames 5
press_key F5
wait_for_frames 10
sleep 1
(($(saves_logged) == saves)) || fail "F5 saved while paused"
cmp -s "$SAVE" "$WORK/before_pause.save" || fail "the save changed while paused"

# Escape again closes the pause menu and play goes on: F5 saves once more.
press_key Escape
wait_for_frames 5
press_key F5
wait_for "a save after resuming" 60 more_saves_than "$saves"

end_after_sigterm
echo "hero_moves: ok"
