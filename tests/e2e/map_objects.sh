#!/usr/bin/env bash
# A golden shrine and spikes are used by stepping onto them, in the real game. The game plays the content of
# tests/e2e/fixtures/whole_run/ with the entrance room of tests/e2e/fixtures/map_objects/: a shrine stands right of
# the start, spikes left of it, and nothing else is in the room. The game is started with "-console" and "screen
# goto 2" enters a new run, which is saved at once: the shrine's record says it is not used yet. D (walk right) must
# take the hero onto the shrine, which blesses him and is used up: F5 saves the hero on the shrine's tile, the
# shrine's record disabled and the hero under one of the shrine's two effects. A twice then takes him onto the
# spikes, which hurt him, unless his sneakiness disables them, which takes them off the floor. SIGTERM then ends the
# game with status 0.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session map_objects
tutorial_seen

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
cp -R "$SOURCE/tests/e2e/fixtures/map_objects/." "$WORK/root/GameResources/"
cd "$WORK/root"

# save_now: F5, then waits for the new save's log line.
save_now() {
    local before
    before=$(saves_logged)
    press_key F5
    wait_for "save after F5" 60 more_saves_than "$before"
}

# read_save [x y]: prints the hero's tile; the "disabled" value of the record of the shrine at (x, y) on the hero's
# floor, by default right of the hero ("none" without one); whether the hero is under a shrine's effect ("effect"
# or "no-effect"); the hero's hit points; and how many spikes lie two tiles left of (x, y).
read_save() {
    "$PYTHON" - "$SAVE" "$@" <<'EOF'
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
i32(); text(); text(); skip(4 * 5); skip(4)
floor_index, hero_x, hero_y = i32(), i32(), i32()
shrine_tile = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (hero_x + 1, hero_y)
skip(4)
hp = [i32() for _ in range(7)][5]
for _ in range(i32()):
    skip(8)
for _ in range(i32()):
    skip(4); skip(i32() * 16)
effects = []
for _ in range(i32()):
    effects.append(text()); skip(i32() * 4 + 4)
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
disabled = "none"
spikes = 0
for f in range(floors):
    number, _, width, height, _ = i32(), i32(), i32(), i32(), i32()
    text(); skip(1)
    skip(width * height * 5)
    for _ in range(i32()):
        skip(8); skip(16)
    if i32() == 1:
        for _ in range(width * height):
            flag = data[pos]
            skip(1)
            if flag == ord("1"):
                skip(1)
    for _ in range(i32()):
        ox, oy = struct.unpack_from("<bb", data, pos + 1)
        skip(3)
        name = text()
        keys = dict((text(), text()) for _ in range(i32()))
        if f == floor_index and name == "shrine" and (ox, oy) == shrine_tile:
            disabled = keys.get("disabled", "absent")
        if f == floor_index and name == "hazard_spikes" and (ox, oy) == (shrine_tile[0] - 2, shrine_tile[1]):
            spikes += 1
effect = "effect" if "shrine_blessing" in effects or "shrine_luck" in effects else "no-effect"
print(hero_x, hero_y, disabled, effect, hp, spikes)
EOF
}

enter_run_by_console

read -r start_x start_y disabled effect _ spikes < <(read_save)
echo "first save: hero at ($start_x, $start_y), shrine disabled $disabled, $effect"
[[ $disabled == 0 ]] || fail "the entrance's shrine is not there unused in the first save ($disabled)"
[[ $effect == no-effect ]] || fail "the hero starts under a shrine's effect"
((spikes == 1)) || fail "the entrance's spikes are not there in the first save"

# A key that comes while the game still plays out the turn before it goes unheeded, as it would for a player, who
# presses again: so does this script, twice at most. A late first press cannot carry the hero past the shrine, whose
# use stops the walk there.
for attempt in 1 2 3; do
    echo "walking right (attempt $attempt)"
    press_key d
    sleep 1
    wait_for_frames 5
    save_now
    read -r x y disabled effect hp spikes < <(read_save $((start_x + 1)) "$start_y")
    echo "after D: hero at ($x, $y), shrine disabled $disabled, $effect"
    ((x == start_x && y == start_y)) || break
done
((x == start_x + 1 && y == start_y)) || fail "D took the hero from ($start_x, $start_y) to ($x, $y), not onto the shrine"
[[ $disabled == 1 ]] || fail "the shrine under the hero is not used ($disabled)"
[[ $effect == effect ]] || fail "the shrine gave the hero no effect"

press_key a
sleep 1
wait_for_frames 5
press_key a
sleep 1
wait_for_frames 5
save_now
read -r spikes_x spikes_y _ _ hurt spikes < <(read_save $((start_x + 1)) "$start_y")
echo "after A twice: hero at ($spikes_x, $spikes_y) with $hurt HP (had $hp), spikes there: $spikes"
((spikes_x == start_x - 1 && spikes_y == start_y)) || fail "A twice took the hero to ($spikes_x, $spikes_y), not the spikes"
((hurt < hp || spikes == 0)) || fail "the spikes neither hurt the hero nor were disabled"

end_after_sigterm
echo "map_objects: ok"
