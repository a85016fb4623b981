#!/usr/bin/env bash
# The hover marker over a tile just above a door is drawn in front of the door's frame. The game plays the content of
# tests/e2e/fixtures/whole_run/ with the door pictures of tests/e2e/fixtures/door_marker/ laid over it: a closed door
# is two tiles tall there, its frame rising over the tile above it, as door art may. The game is started with
# "-console", "screen goto 2" enters a new run and saves it; from the save a closed door is chosen whose tile above
# is plain floor within the window (the hero stands at its middle, tiles drawn 72 pixels wide); a run without one
# is left for another. The pointer rests on
# that tile, then on the hero's own: over the door's frame the first screenshot must show the marker's bright
# corners that the second lacks.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$(realpath "$1")
SOURCE=$(realpath "${2:-.}")

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$HERE/support/game_session.sh"
source "$HERE/support/screen_checks.sh"
source "$HERE/support/content_root.sh"
start_game_session door_marker
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SAVE="$USER_FOLDER/savefile_01.save"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
TILE_ON_SCREEN=72

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
cp -R "$SOURCE/tests/e2e/fixtures/door_marker/." "$WORK/root/GameResources/"
cd "$WORK/root"

# door_above: prints "dx dy" of the tile just above a closed door, relative to the hero, that is plain floor nothing
# occupies and lies well inside the window (clear of the minimap and the bars); nothing when there is none.
door_above() {
    "$PYTHON" - "$SAVE" <<'EOF'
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
    return dict((text(), text()) for _ in range(i32()))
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
    for _ in range(i32()):
        skip(24)
    if i32() == 1:
        for _ in range(width * height):
            flag = data[pos]
            skip(1)
            if flag == ord("1"):
                skip(1)
    doors, taken = [], set()
    for _ in range(i32()):
        kind, ox, oy = struct.unpack_from("<bbb", data, pos)
        skip(3); text(); keys = pairs()
        taken.add((ox, oy))
        if kind == 1 and keys.get("open", "0") != "1":
            doors.append((ox, oy))
    if f != floor_index:
        continue
    choices = []
    for ox, oy in doors:
        above = (ox, oy - 1)
        letter, occupied = cells.get(above, ("#", True))
        dx, dy = ox - hero_x, oy - 1 - hero_y
        if letter == "." and not occupied and above not in taken and abs(dx) <= 5 and -3 <= dy <= 2 and (dx, dy) != (0, 0):
            choices.append((abs(dx) + abs(dy), dx, dy))
    if choices:
        _, dx, dy = min(choices)
        print(dx, dy)
    sys.exit(0)
EOF
}

saves_logged() {
    { grep -Eo 'Took [0-9.]+ms to write savefile_01' "$LOG" 2>/dev/null || true; } | wc -l
}

more_saves_than() {
    (($(saves_logged) > $1))
}

# another_run: "screen goto 2" again: the run is left and a new one, on a new dungeon, entered and saved.
another_run() {
    local before
    before=$(saves_logged)
    press_key grave
    sleep 0.5
    press_key s c r e e n space g o t o space 2 Return
    wait_for "the new run's save" 120 more_saves_than "$before"
    press_key grave
    wait_for_frames 10
    sleep 1
}

start_game "$GAME" -console
wait_for_game_window
goto_game_by_console
wait_for "save game" 120 test -s "$SAVE"
wait_for "log line of the save" 30 more_saves_than 0
press_key grave
wait_for_frames 10
sleep 1

# The dungeon is drawn anew for every run: a run without such a door near the hero is left for another.
found=""
for attempt in 1 2 3 4 5 6; do
    found=$(door_above)
    [[ -z "$found" ]] || break
    echo "no closed door with plain floor above it near the hero (run $attempt); another run"
    another_run
done
[[ -n "$found" ]] || fail "no closed door with plain floor above it near the hero in six runs"
read -r dx dy <<< "$found"
x=$((640 + dx * TILE_ON_SCREEN))
y=$((360 + dy * TILE_ON_SCREEN))
echo "the tile above a door: ($dx, $dy) from the hero, at ($x, $y) on screen"

# The pointer away (on the hero's tile, where the marker goes onto the hero), then on the tile above the door.
xdotool mousemove --window "$WID" 640 360
grab away 10
xdotool mousemove --window "$WID" "$x" "$y"
grab hover 10
if [[ -n "${E2E_SHOTS:-}" ]]; then
    mkdir -p "$E2E_SHOTS"
    cp "$WORK/hover.png" "$E2E_SHOTS/door_marker.png"
fi

# The marker's upper corners: pixels of the two upper corner boxes of the hovered tile (the pointer, at its middle,
# reaches neither; the door's frame covers both) that are much brighter with the marker there than without it.
brightened=$("$PYTHON" - "$WORK/away.png" "$WORK/hover.png" "$x" "$y" <<'EOF'
import subprocess, sys
def pixels(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
away, hover = pixels(sys.argv[1]), pixels(sys.argv[2])
cx, cy = int(sys.argv[3]), int(sys.argv[4])
half, box = 36, 14
count = 0
top = cy - half
for left in (cx - half, cx + half - box):
    for y in range(top, top + box):
        for x in range(left, left + box):
            i = (y * 1280 + x) * 3
            if sum(hover[i:i + 3]) - sum(away[i:i + 3]) > 90:
                count += 1
print(count)
EOF
)
echo "upper corner pixels brightened by the marker: $brightened"
((brightened >= 40)) || fail "the marker does not show over the door's frame ($brightened pixels)"

end_after_sigterm
echo "door_marker: ok"
