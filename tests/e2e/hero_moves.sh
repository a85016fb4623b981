#!/usr/bin/env bash
# Plays a run with the keyboard and the mouse and checks where the hero stands in the saves the game writes. The
# game is started with "-console" and the tutorial seen, and "screen goto 2" enters a new run, which is saved at
# once. From that save (the hero's floor and tile in the header, that floor's cells and object records) a direction
# is chosen whose neighbour is plain floor with nothing on it. Holding that key (down, a pause, up) and pressing F5
# must save the hero further that way; a left click on a free neighbour must then move the hero onto it (F5 again).
# Escape pauses, and F5 while paused must leave the save as it was. SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session hero_moves
tutorial_seen
# The floor is drawn at the default game scale: 24-pixel tiles three times as large, the hero at the middle.
TILE_ON_SCREEN=72

# read_save <what>: "tile" prints the hero's tile; "free" prints the directions (up, down, left, right, in that
# order) whose neighbour is plain floor that nothing occupies and no object record names.
read_save() {
    "$PYTHON" - "$HERE/support" "$SAVE" "$1" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
from save_file import read_save
save = read_save(sys.argv[2])
if sys.argv[3] == "tile":
    print(save.hero_x, save.hero_y)
    sys.exit(0)
floor = save.floors[save.floor_index]
steps = (("up", 0, -1), ("down", 0, 1), ("left", -1, 0), ("right", 1, 0))
print(" ".join(name for name, dx, dy in steps if floor.free((save.hero_x + dx, save.hero_y + dy))))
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
enter_run_by_console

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
# busy machine) goes unheeded, as it would for a player, who clicks again: so does this script, four times at most (a
# run of the test pass on two loaded cores once saw three clicks go unheeded). A late first click cannot carry the
# hero further, as the second then falls on the hero's own tile.
for attempt in 1 2 3 4 5; do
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
