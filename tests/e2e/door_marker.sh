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
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session door_marker
tutorial_seen
TILE_ON_SCREEN=72

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
cp -R "$SOURCE/tests/e2e/fixtures/door_marker/." "$WORK/root/GameResources/"
cd "$WORK/root"

# door_above: prints "dx dy" of the tile just above a closed door, relative to the hero, that is plain floor nothing
# occupies and lies well inside the window (clear of the minimap and the bars); nothing when there is none.
door_above() {
    "$PYTHON" - "$HERE/support" "$SAVE" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from save_file import read_save
save = read_save(sys.argv[2])
floor = save.floors[save.floor_index]
choices = []
for kind, ox, oy, keys in floor.objects:
    if kind != 1 or keys.get("open", "0") == "1":
        continue
    dx, dy = ox - save.hero_x, oy - 1 - save.hero_y
    if floor.free((ox, oy - 1)) and abs(dx) <= 5 and -3 <= dy <= 2 and (dx, dy) != (0, 0):
        choices.append((abs(dx) + abs(dy), dx, dy))
if choices:
    _, dx, dy = min(choices)
    print(dx, dy)
EOF
}

# another_run: "screen goto 2" again: the run is left and a new one, on a new dungeon, entered and saved.
another_run() {
    local before
    before=$(saves_logged)
    press_key grave
    press_key s c r e e n space g o t o space 2 Return
    wait_for "the new run's save" 120 more_saves_than "$before"
    close_console
}

enter_run_by_console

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
