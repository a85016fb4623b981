#!/usr/bin/env bash
# Enters a run as a new player would (the tutorial already seen, "screen goto 2" typed into the console: a warrior
# at Normal) and reads the save written at entry: the warrior wears "sword_1", "chest_armor_1" and "pants_1" and
# carries two "hp_tube" and two "chicken_leg", and the preview "savefile_01.thumb" holds 128 x 72 RGBA pixels
# that are not all black. SIGTERM then ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session run_start
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

cd "$SOURCE"
start_game "$GAME" -console
wait_for_game_window
goto_game_by_console

SAVE="$USER_FOLDER/savefile_01.save"
THUMB="$USER_FOLDER/savefile_01.thumb"
wait_for "save game" 120 test -s "$SAVE"
# The game writes both files under a temporary name and renames them into place: once there they are whole.
wait_for "preview" 30 test -s "$THUMB"

# Worn equipment is stored as an occupied flag (1) and the item's name; a carried item as its name, its item type,
# its stack count and its cell (column 0..6, row 0..4), all little-endian with length-prefixed names.
read -r worn carried < <("$PYTHON" - "$SAVE" <<'PY'
import re, struct, sys
data = open(sys.argv[1], 'rb').read()
def text(name):
    return struct.pack('<i', len(name)) + name.encode()
worn = [name for name in ('sword_1', 'chest_armor_1', 'pants_1') if struct.pack('<i', 1) + text(name) in data]
carried = {}
for name, kind in (('hp_tube', 5), ('chicken_leg', 4)):
    for match in re.finditer(re.escape(text(name) + struct.pack('<i', kind)) + b'(.{12})', data, re.S):
        count, column, row = struct.unpack('<iii', match.group(1))
        if 0 <= column < 7 and 0 <= row < 5:
            carried[name] = carried.get(name, 0) + count
print(','.join(worn), ','.join('%s=%d' % (k, carried[k]) for k in sorted(carried)))
PY
)
echo "worn: $worn; carried: $carried"
[[ "$worn" == "sword_1,chest_armor_1,pants_1" ]] || fail "the warrior's kit is not worn ($worn)"
[[ "$carried" == "chicken_leg=2,hp_tube=2" ]] || fail "the warrior does not carry its kit ($carried)"

size=$(stat -c %s "$THUMB")
(( size == 128 * 72 * 4 )) || fail "the preview has $size bytes, not 128 x 72 x 4"
"$PYTHON" - "$THUMB" <<'PY' || fail "the preview is all black"
import sys
data = open(sys.argv[1], 'rb').read()
sys.exit(0 if any(data[i] or data[i + 1] or data[i + 2] for i in range(0, len(data), 4)) else 1)
PY

end_after_sigterm
echo "run_start: ok"
