#!/usr/bin/env bash
# Walking into a shopkeeper opens the store every time, however it was left. A copy of GameResources whose entrance
# room holds a shopkeeper on the tile right of the start tile; a new run is entered through the console. The hero
# walks right (D) into the keeper: the store opens at the right of the screen. Then, each followed by walking into
# the keeper again, which must show the store open:
#   - Escape, which pauses the game over the open store, and Escape again, which resumes it: the store stays open;
#   - the inventory key (I), which closes the store (checked closed on the screenshot before walking into the keeper);
#   - walking away (one press of A), which closes it on the first step, and back (D held until the store is seen
#     open, or a ceiling passes).
# Screenshots are compared with one taken before the first meeting, at the same tile: the store's area changes
# nearly whole while it is open and hardly at all while it is closed. SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session store_reopen
tutorial_seen

GAME_FOLDER="$WORK/game"
lay_keeper_content_root "$SOURCE" "$GAME_FOLDER" || fail "the entrance room was not given a keeper"

# store_area_changed <before> <after>: the share (in percent) of the store's area at the right of the screen whose
# pixels changed between the two screenshots.
store_area_changed() {
    "$PYTHON" - "$HERE/support" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from pictures import Changes
print(Changes(sys.argv[2], sys.argv[3]).share(900, 40, 1260, 500))
PY
}

# settled_shot: the pointer away in the top-left corner, the windows' slides and the walk over, then a screenshot.
settled_shot() {
    xdotool mousemove --window "$WID" 5 5
    sleep 1
    wait_for_frames 20
    take_screenshot "$1"
}

# expect_store <open|closed> <what>: the newest screenshot against the one taken before the first meeting.
expect_store() {
    local share
    share=$(store_area_changed "$BEFORE" "$SHOT")
    echo "$2: $share% of the store's area changed"
    if [[ $1 == open ]]; then
        ((share > 60)) || fail "$2: the store is not open ($share% of its area changed)"
    else
        ((share < 20)) || fail "$2: the store is not closed ($share% of its area changed)"
    fi
}

# walk_into_keeper <seconds>: D held that long: the hero walks right until the keeper stops it, which opens the store.
walk_into_keeper() {
    xdotool keydown --window "$WID" d
    sleep "$1"
    xdotool keyup --window "$WID" d
}

cd "$GAME_FOLDER"
enter_run_by_console
settled_shot "before the keeper"
BEFORE=$SHOT

walk_into_keeper 0.6
settled_shot "first meeting"
expect_store open "walked into the keeper"

press_key Escape
settled_shot "paused"
press_key Escape
settled_shot "resumed"
expect_store open "paused and resumed with Escape: the store stays open"
walk_into_keeper 0.6
settled_shot "after Escape"
expect_store open "walked into the keeper after Escape"

press_key i
settled_shot "closed by the inventory key"
expect_store closed "the inventory key"
walk_into_keeper 0.6
settled_shot "after the inventory key"
expect_store open "walked into the keeper after the inventory key"

# One press of A, held in step with the game's frames: a step or two to the left, which closes the store. The way
# back is not timed: on a busy machine a walk of two seconds has ended on the start tile, just short of the keeper.
# D stays down until the store is seen open again or the (scaled) ceiling passes, so a keeper that no longer opens
# the store still fails here, after the hero has bumped into it for that long.
hold_key a || fail "A could not be pressed to walk away from the keeper"
xdotool keydown --window "$WID" d
deadline=$((SECONDS + $(scaled_seconds 20)))
while :; do
    wait_for_frames 5
    take_screenshot "walking back"
    share=$(store_area_changed "$BEFORE" "$SHOT")
    ((share > 60 || SECONDS >= deadline)) && break
done
xdotool keyup --window "$WID" d
settled_shot "after walking away"
expect_store open "walked away and back into the keeper"

end_after_sigterm
echo "store_reopen: ok"
