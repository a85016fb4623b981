#!/usr/bin/env bash
# The store and the bag with a game pad, in the real game, with a virtual game controller preloaded into it
# (support/virtual_pad.c, built here with the C compiler; the script is skipped with status 77 without one). A copy
# of GameResources whose entrance room holds a shopkeeper right of the start tile; A on the press-start screen makes
# the game play with the pad, and the console enters a run. Y opens the bag: its first item is described at once in
# the panel at its right (the panel's gold frame shows). B closes it; d-pad right walks into the keeper, which opens
# the store on its first cell (lit, the second not: the press that opened the store does not also move its cursor).
# B closes the store, and Y opens the bag again with its first item described, as before the store. SIGTERM then
# ends the game with status 0. E2E_SHOTS names a folder to keep the screenshots in.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session pad_store
tutorial_seen
build_virtual_pad

GAME_FOLDER="$WORK/game"
lay_keeper_content_root "$SOURCE" "$GAME_FOLDER" || fail "the entrance room was not given a keeper"

# settled_shot <name>: once the general menu's slide is over, the X screen as $WORK/<name>.png (kept in E2E_SHOTS).
settled_shot() {
    sleep 1
    grab_kept "$1" 20
}

# count <gold|green> <name> <geometry>: the pixels of that part of a screenshot in the gold of the frames, or in the
# green of a lit cell.
count() {
    convert "$WORK/$2.png" -crop "$3" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
d = sys.stdin.buffer.read()
px = [(d[i], d[i + 1], d[i + 2]) for i in range(0, len(d), 3)]
if sys.argv[1] == "gold":
    print(sum(1 for r, g, b in px if r >= 170 and 130 <= g <= 210 and b <= 140 and r - b >= 60))
else:
    print(sum(1 for r, g, b in px if g >= r + 15 and g >= b + 15 and g >= 60))
' "$1"
}

# At 1280x720 the bag's panel stands right of its grid, the store's first two cells at its top-left.
PANEL=350x320+625+280
FIRST_CELL=44x44+333+178
SECOND_CELL=44x44+400+178

cd "$GAME_FOLDER"
enter_run_with_pad

tap y
settled_shot bag_before
before=$(count gold bag_before "$PANEL")
tap b
settled_shot closed
tap dpright
settled_shot store
first=$(count green store "$FIRST_CELL")
second=$(count green store "$SECOND_CELL")
echo "the store's first cell: $first lit pixels, the second: $second"
((first > 100 && second < 20)) || fail "the store did not open on its first cell ($first, $second lit pixels)"
tap b
settled_shot store_closed
tap y
settled_shot bag_after
after=$(count gold bag_after "$PANEL")
echo "the bag's panel frame: $before gold pixels before the store, $after after it"
((before > 1000)) || fail "the bag's first item was not described before the store ($before gold pixels)"
((after > before / 2)) || fail "after the store the bag opened without its item described ($after gold pixels)"

end_after_sigterm
echo "the store opened on its first cell, and the bag described its first item before and after it"
