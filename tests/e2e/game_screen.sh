#!/usr/bin/env bash
# Starts the real game with "-console" and the tutorial already seen (else entering a run starts it), types
# "screen goto 2" into the console to enter the in-game screen, and checks what a run leaves: the new game's save
# "savefile_01.save" and the log line of its writing. With the console closed an F10 screenshot must show the
# floor in the middle, the two action containers in the bottom-right corner and the menus bar in the bottom-left
# one. SIGTERM then ends the game with status 0, and the achievements and statistics are on disk.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session game_screen
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

cd "$SOURCE"
start_game "$GAME" -console
wait_for_game_window
goto_game_by_console

wait_for "save game" 120 test -s "$USER_FOLDER/savefile_01.save"
wait_for "log line of the save" 30 grep -Eq 'Took [0-9.]+ms to write savefile_01' "$LOG"

close_console
wait_for_frames 5
press_key F10
# The log line comes once the file is written whole.
wait_for "screenshot" 30 grep -q 'Saved snapshot at' "$LOG"

# Counts in the screenshot (the TGA is stored bottom row first, hence -auto-orient): the gold frames of the
# action containers in the bottom-right corner and of the menus bar in the bottom-left one, none of them in the
# top corners (above the hp gauge, whose gold rims start 108 pixels down), and the lit floor around the middle.
read -r bottom_left bottom_right top_left top_right middle < <(
    convert "$SHOTS/screenshots0.tga" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width, height = 1280, 720
def count(x0, y0, x1, y1, test):
    found = 0
    for y in range(y0, y1):
        row = data[y * width * 3:(y + 1) * width * 3]
        for x in range(x0, x1):
            if test(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]):
                found += 1
    return found
gold = lambda r, g, b: r > 150 and g > 110 and b < 140 and r > b + 50
lit = lambda r, g, b: max(r, g, b) > 40
print(count(0, 600, 300, 720, gold), count(1100, 540, 1280, 720, gold), count(0, 0, 300, 100, gold),
      count(1100, 0, 1280, 180, gold), count(560, 280, 720, 440, lit))
')
echo "gold: bottom-left $bottom_left, bottom-right $bottom_right, top-left $top_left, top-right $top_right;" \
    "lit middle $middle"
(( middle > 1500 )) || fail "no floor in the middle of the screen ($middle lit pixels)"
(( bottom_right > 300 && top_right < 100 )) || fail "the action containers are not in the bottom-right corner"
(( bottom_left > 300 && top_left < 100 )) || fail "the menus bar is not in the bottom-left corner"

end_after_sigterm
[[ -f "$USER_FOLDER/stats.sav" ]] || fail "no stats.sav after shut-down"
[[ -f "$USER_FOLDER/statistics.sav" ]] || fail "no statistics.sav after shut-down"
echo "game_screen: ok"
