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
# Absolute: the game runs in a folder of its own.
GAME=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
SOURCE=$(cd "${2:-.}" && pwd)
# Absolute: the game runs in a folder of its own, and the helpers find their scripts from here.
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session pad_store
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SAVE="$USER_FOLDER/savefile_01.save"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

if ! command -v cc >/dev/null || ! pkg-config --exists sdl2; then
    echo "skipped: no C compiler or SDL2 development files for the virtual pad"
    exit 77
fi
cc -shared -fPIC -O1 -o "$WORK/virtual_pad.so" "$HERE/support/virtual_pad.c" $(pkg-config --cflags --libs sdl2) -ldl ||
    fail "the virtual pad could not be built"
export MKH_E2E_PAD_FILE="$WORK/pad_buttons"
: > "$MKH_E2E_PAD_FILE"
# A sanitizer build wants its runtime first among the libraries; the preloaded pad comes before it.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

GAME_FOLDER="$WORK/game"
mkdir -p "$GAME_FOLDER"
cp -r "$SOURCE/GameResources" "$GAME_FOLDER/"
ROOMS="$GAME_FOLDER/GameResources/database/dungeon_rooms_db.xml"
# The keeper stands right of the entrance's start object, which is where a new run puts the hero.
"$PYTHON" - "$ROOMS" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
room = re.search(r'<room name="entrance"[^>]*>.*?</room>', text, re.S)
start = re.search(r'<object name="DungeonStart" type="custom" tx="(\d+)" ty="(\d+)"', room.group(0))
x, y = int(start.group(1)) + 1, int(start.group(2))
keeper = ('  <object name="shopkeeper" type="entity" tx="%d" ty="%d">\n'
          '      <property name="turns_to_restock" value="0"/>\n    </object>\n  </room>') % (x, y)
patched = room.group(0).replace("</room>", keeper)
open(path, "w", encoding="utf-8").write(text[:room.start()] + patched + text[room.end():])
PY
grep -q '<object name="shopkeeper" type="entity"' "$ROOMS" || fail "the entrance room was not given a keeper"

# tap <button>: the pad's button held for 300 ms and at least a frame, then let go for a few frames; the game acts
# on the release.
tap() {
    echo "$1" > "$MKH_E2E_PAD_FILE.new"
    mv "$MKH_E2E_PAD_FILE.new" "$MKH_E2E_PAD_FILE"
    sleep 0.3
    wait_for_frames 2
    : > "$MKH_E2E_PAD_FILE.new"
    mv "$MKH_E2E_PAD_FILE.new" "$MKH_E2E_PAD_FILE"
    wait_for_frames 4
}

# settled_shot <name>: once the general menu's slide is over, the X screen as $WORK/<name>.png (kept in E2E_SHOTS).
settled_shot() {
    sleep 1
    wait_for_frames 20
    import -window root "$WORK/$1.png"
    if [[ -n "${E2E_SHOTS:-}" ]]; then
        mkdir -p "$E2E_SHOTS"
        cp "$WORK/$1.png" "$E2E_SHOTS/"
    fi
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
start_game env LD_PRELOAD="$WORK/virtual_pad.so" "$GAME" -console
wait_for_game_window
wait_for "press-start screen" 120 entered PressStartScreenName
sleep 0.5
tap a
wait_for "main menu" 60 entered MainScreen
goto_game_by_console
wait_for "the in-game screen" 120 entered GameScreen
wait_for "the run's first save" 120 test -s "$SAVE"
press_key grave
# The pad manager ignores pads for 300 ms after a screen switch.
sleep 0.6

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
