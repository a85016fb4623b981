#!/usr/bin/env bash
# Saves that fail or hold what cannot be, in the real game, from the fixture save loaded through Continue:
#   1. A save whose hero stands at (5000, 5000), and one whose hero stands in a wall, load with the hero on the floor's
#      start tile and one log line each; F5 saves that tile, and loading and saving again gives the same floor and
#      tile without a line.
#   2. With the save folder made read-only (the game runs without the capability that lets root write anyway), F5
#      shows the red alert "The game could not be saved!", the log names the reason, and the save is left as it was
#      and still loads.
#   3. With the preview's place taken by a folder, Save and Quit (Escape, E) still leaves for the main menu, the log
#      says why there is no preview, and the save loads.
#   4. With the save folder read-only, Save and Quit stays in the run with the pause menu open, and its red alert is
#      drawn over the menu's veil, as bright as F5's; the save is left as it was.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session save_failures
SLOT=lost
SAVE="$USER_FOLDER/$SLOT.save"
tutorial_seen

# save_tool <save> tile: prints the hero's floor and tile. save_tool <save> wall <floor>: prints a wall cell of the
# floor that borders plain floor. save_tool <save> move <floor> <x> <y> <out>: writes the save with the hero's floor
# and tile changed.
save_tool() {
    "$PYTHON" - "$HERE/support" "$@" <<'EOF'
import struct, sys
sys.path.insert(0, sys.argv[1])
from save_file import read_save
path, mode = sys.argv[2], sys.argv[3]
if mode == "tile":
    save = read_save(path, floor=-1)
    print(save.floor_index, save.hero_x, save.hero_y)
elif mode == "move":
    save = read_save(path, floor=-1)
    struct.pack_into("<iii", save.data, save.hero_at, int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6]))
    open(sys.argv[7], "wb").write(save.data)
else:
    floor = read_save(path, floor=int(sys.argv[4])).floors[int(sys.argv[4])]
    for (x, y), (letter, _) in sorted(floor.cells.items()):
        if letter == "#" and any(floor.letter((x + dx, y + dy)) == "." for dx, dy in ((0, 1), (0, -1), (1, 0), (-1, 0))):
            print(x, y)
            sys.exit(0)
    sys.exit("no wall beside the floor")
EOF
}

lines_with() {
    grep -cF "$1" "$LOG" 2>/dev/null || true
}

# continue_saved_game: a start that reaches the game through Continue and Load (the only save is selected).
continue_saved_game() {
    rm -f "$LOG"
    start_game "$@"
    wait_for_game_window
    reach_main_menu
    press_key Return
    wait_for_slide
    press_key Left Return
    wait_for "game screen" 60 entered GameScreen
    wait_for_frames 10
}

# save_with_f5: F5, and the save's log line.
save_with_f5() {
    local before
    before=$(saves_logged)
    press_key F5
    wait_for "the save of F5" 30 more_saves_than "$before"
}

# alert_red_pixels <screenshot>: the pixels of the alerts' red (250, 20, 20) in the alerts' own band of a 1280x720
# screenshot: centred, a fifth of the height down. The HUD's red (the HP gauge and its plate at the top left) lies
# outside it.
alert_red_pixels() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width = 1280
count = 0
for y in range(100, 300):
    for x in range(160, 1120):
        i = (y * width + x) * 3
        if abs(data[i] - 250) <= 6 and data[i + 1] <= 40 and data[i + 2] <= 40:
            count += 1
print(count)
'
}

cd "$SOURCE"
fixture="$SOURCE/tests/e2e/fixtures/saves/valid.save"
# The fixture's hero stands on floor 1, which holds no plain floor at all: the places below are on floor 0.
read -r wall_x wall_y < <(save_tool "$fixture" wall 0)

# 1. Tiles the hero cannot stand on.
start_tile=""
for place in "5000 5000" "$wall_x $wall_y"; do
    read -r x y <<< "$place"
    rm -f "$USER_FOLDER"/*.save "$USER_FOLDER"/*.thumb
    save_tool "$fixture" move 0 "$x" "$y" "$SAVE"
    continue_saved_game "$GAME"
    count=$(lines_with "The hero cannot stand on tile ($x, $y)")
    [[ "$count" == 1 ]] || fail "the hero at ($x, $y) is logged $count times, not once"
    save_with_f5
    end_after_sigterm
    read -r floor tile_x tile_y < <(save_tool "$SAVE" tile)
    [[ "$tile_x $tile_y" != "$x $y" ]] || fail "the hero was saved at ($x, $y) again"
    [[ -z "$start_tile" || "$start_tile" == "$floor $tile_x $tile_y" ]] ||
        fail "the start tile is $floor $tile_x $tile_y this time, $start_tile before"
    start_tile="$floor $tile_x $tile_y"
    echo "save_failures: the hero at ($x, $y) was put on floor $floor at ($tile_x, $tile_y)"
done

# Loaded and saved again: the same run, without a word.
continue_saved_game "$GAME"
(($(lines_with "The hero cannot stand on tile") == 0)) || fail "a sound tile was refused"
save_with_f5
[[ "$(save_tool "$SAVE" tile)" == "$start_tile" ]] || fail "saved again at $(save_tool "$SAVE" tile), not $start_tile"

# 2. A read-only save folder and F5. Root writes to a read-only folder anyway, so this part runs the game without
# that capability.
end_after_sigterm
NO_OVERRIDE=()
if (($(id -u) == 0)); then
    NO_OVERRIDE=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi
continue_saved_game "${NO_OVERRIDE[@]}" "$GAME"
sha256sum "$SAVE" > "$WORK/save.sha"
# The screenshot also makes the screenshots folder while the save folder can still take it.
take_screenshot before
red_before=$(alert_red_pixels "$SHOT")
chmod 0555 "$USER_FOLDER"
# F10 straight after F5: the alert stays for four seconds of the game's clock, and on a busy machine the frames
# spent waiting for the log line and then for a screenshot of its own have outlasted it. The screenshot is of the
# frame drawn before F10 was read, which is after the save's.
shots=$(screenshots_logged)
press_key F5 F10
wait_for "the reason of the failed save" 30 grep -q "Unable to save $SLOT: cannot create" "$LOG"
wait_for "the screenshot after the failed save" 30 more_screenshots_than "$shots"
SHOT=$(ls -t "$SHOTS"/screenshots*.tga | head -n 1)
chmod 0755 "$USER_FOLDER"
red_after=$(alert_red_pixels "$SHOT")
echo "save_failures: alert red pixels $red_before before F5, $red_after after"
((red_after > red_before + 100)) || fail "no red alert after the failed save"
grep -o "Unable to save $SLOT: [^<]*" "$LOG" | head -n 1
sha256sum -c --quiet "$WORK/save.sha" || fail "the failed save changed the old one"
end_after_sigterm
continue_saved_game "$GAME"
end_after_sigterm

# 3. Save and Quit without a preview.
rm -f "$USER_FOLDER/$SLOT.thumb"
mkdir -p "$USER_FOLDER/$SLOT.thumb/taken"
continue_saved_game "$GAME"
menus=$(lines_with "Entering Screen: MainScreen")
# Entering the game saved already: that preview failed too.
previews=$(lines_with "Unable to write the preview $USER_FOLDER/$SLOT.thumb")
saves=$(saves_logged)
press_key Escape
wait_for_frames 5
press_key e
wait_for "the main menu after Save and Quit" 30 test "$(lines_with "Entering Screen: MainScreen")" -gt "$menus"
(($(saves_logged) == saves + 1)) || fail "Save and Quit did not save"
(($(lines_with "Unable to write the preview $USER_FOLDER/$SLOT.thumb") == previews + 1)) ||
    fail "the preview's failure is not logged"
end_after_sigterm
rm -rf "$USER_FOLDER/$SLOT.thumb"
continue_saved_game "$GAME"
end_after_sigterm

# 4. A read-only save folder and Save and Quit: the alert must not sit behind the pause menu's veil (its red came
# back at about 44 of 255 there).
continue_saved_game "${NO_OVERRIDE[@]}" "$GAME"
sha256sum "$SAVE" > "$WORK/save.sha"
take_screenshot before_quit
red_before=$(alert_red_pixels "$SHOT")
menus=$(lines_with "Entering Screen: MainScreen")
refusals=$(lines_with "Unable to save $SLOT: cannot create")
chmod 0555 "$USER_FOLDER"
press_key Escape
wait_for_frames 5
# F10 straight after E, as in part 2: the frame saved is the one drawn after the failed save.
shots=$(screenshots_logged)
press_key e F10
wait_for "the reason of the failed Save and Quit" 30 test "$(lines_with "Unable to save $SLOT: cannot create")" -gt "$refusals"
wait_for "the screenshot after the failed Save and Quit" 30 more_screenshots_than "$shots"
SHOT=$(ls -t "$SHOTS"/screenshots*.tga | head -n 1)
chmod 0755 "$USER_FOLDER"
red_after=$(alert_red_pixels "$SHOT")
echo "save_failures: alert red pixels $red_before before Save and Quit, $red_after after"
((red_after > red_before + 100)) || fail "the failed Save and Quit's alert is not drawn in its full red"
(($(lines_with "Entering Screen: MainScreen") == menus)) || fail "a failed Save and Quit left the run"
sha256sum -c --quiet "$WORK/save.sha" || fail "the failed Save and Quit changed the old save"
end_after_sigterm
echo "save_failures: ok"
