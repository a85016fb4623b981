#!/usr/bin/env bash
# A window made smaller at run time, as a window manager resizes it: the real game is started with "-console" and
# the tutorial seen, "screen goto 2" enters a run, and the window is resized from 1280 x 720 to 1024 x 600 from
# outside (xdotool). The game must say so in its log and lay its interface out again for the new size: a grab of
# the window then shows the corner map's steel rim in its top-right corner and the action containers' gold in its
# bottom-right corner, as at start-up, instead of both cut off at the old size's places.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/support/screen_checks.sh"
start_game_session window_resize
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
cat >> "$USER_FOLDER/config.ini" <<'INI'
shown_tutorials=1;
show_sticky_minimap=1;
sticky_minimap_zoom=1.0;
INI

cd "$SOURCE"
enter_run_by_console

# corners <file> <width> <height>: the steel pixels of the corner map in the top-right 220 x 240 of the picture and
# the gold pixels of the action containers in its bottom-right 110 x 170.
corners() {
    convert "$1" -depth 8 rgb:- | "$PYTHON" -c '
import sys
width, height = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
def count(x0, y0, x1, y1, test):
    found = 0
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * width + x) * 3
            found += test(data[i], data[i + 1], data[i + 2])
    return found
steel = lambda r, g, b: 140 <= r <= 200 and 145 <= g <= 210 and 160 <= b <= 225 and b >= r
gold = lambda r, g, b: r >= 170 and 120 <= g <= 235 and b <= 170 and r - b >= 60
print(count(width - 220, 0, width, 240, steel), count(width - 110, height - 170, width, height, gold))
' "$2" "$3"
}

wait_for_frames 10
import -window "$WID" "$WORK/before.png"
read -r map_before bar_before < <(corners "$WORK/before.png" 1280 720)
echo "at 1280 x 720: corner map $map_before steel pixels, action containers $bar_before gold pixels"
((map_before > 300 && bar_before > 300)) || fail "the interface is not in the corners at start-up"

xdotool windowsize "$WID" 1024 600
wait_for_window_size "$WID" 1024x600 || fail "the window did not take the new size ($WINDOW_SIZE)"
wait_for_frames 20
import -window "$WID" "$WORK/after.png"
read -r map_after bar_after < <(corners "$WORK/after.png" 1024 600)
echo "at 1024 x 600: corner map $map_after steel pixels, action containers $bar_after gold pixels"
((map_after > map_before * 8 / 10)) || fail "the corner map is not in the new top-right corner"
((bar_after > bar_before * 8 / 10)) || fail "the action containers are not in the new bottom-right corner"
grep -q 'Window resized: (1024x600)' "$LOG" || fail "the log does not tell the resize"

end_after_sigterm
echo "window_resize: ok"
