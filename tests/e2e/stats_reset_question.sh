#!/usr/bin/env bash
# The statistics window's "Are you sure?" question left by another way than an answer, in the real game with the
# settings of game_session.sh (1280x720). statistics.sav is seeded with the values 1 to 55. On "MainScreen" Down and
# Enter open the statistics (the frame of 620 x 500 at the centre, its "Stats" and "Feats" tab buttons of 120 x 32
# above its top-left corner, "Reset Statistics" at its bottom-right corner). A click on "Reset Statistics" shows
# the question (the box's pixels change) with Yes 130 pixels left of the box's centre and 55 below it; Left
# selects Yes. A click on the "Feats" tab leaves the question: the box is gone. Enter and a click where Yes was
# then answer nothing. Back on the "Stats" tab the question is asked again and Escape answers it; SIGTERM ends the
# game with status 0 and statistics.sav holds the seeded values still.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session stats_reset_question
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
KEEP=${3:-}
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
source "$(dirname "${BASH_SOURCE[0]}")/support/window_frames.sh"
cd "$SOURCE"

# statistics.sav: the count of statistics, then one little-endian int32 each.
"$PYTHON" -c '
import struct, sys
open(sys.argv[1], "wb").write(struct.pack("<56i", 55, *range(1, 56)))
' "$USER_FOLDER/statistics.sav"
cp "$USER_FOLDER/statistics.sav" "$WORK/statistics.seeded"

# Screen points: the window's centre is (640, 360); the tab's box centre lies 10 pixels right of and below it.
STATS_TAB=(455 74)
FEATS_TAB=(585 74)
RESET_BUTTON=(890 630)
YES_ANSWER=(520 425)
BOX=(430 295 440 150)

# box_change <file> <file>: the count of pixels of the question box's rectangle that differ between two shots.
box_change() {
    "$PYTHON" - "$1" "$2" "${BOX[@]}" <<'PY'
import subprocess, sys
x, y, w, h = (int(v) for v in sys.argv[3:7])
a, b = (subprocess.run(["convert", f, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                       capture_output=True, check=True).stdout for f in sys.argv[1:3])
print(sum(1 for i in range(0, min(len(a), len(b)) - 2, 3) if a[i:i + 3] != b[i:i + 3]))
PY
}

start_game "$GAME"
wait_for_game_window
reach_main_menu
hold_key Down
hold_key Return
wait_for_slide
wait_for_frames 5
xdotool mousemove --window "$WID" 640 360
wait_for_frames 3
screenshot no_question
NO_QUESTION=$SHOT

click_at "${RESET_BUTTON[@]}"
hold_key Left
screenshot question
asked=$(box_change "$NO_QUESTION" "$SHOT")
echo "the question changed $asked pixels of the box"
((asked > 5000)) || fail "no question after a click on Reset Statistics ($asked pixels changed)"

click_at "${FEATS_TAB[@]}"
click_at "${STATS_TAB[@]}"
xdotool mousemove --window "$WID" 640 360
wait_for_frames 3
screenshot left
left=$(box_change "$NO_QUESTION" "$SHOT")
echo "back on the statistics tab, $left pixels of the box differ from before the question"
((left * 5 < asked)) || fail "the question box still shows after the tab click ($left pixels)"

hold_key Return
click_at "${YES_ANSWER[@]}"
wait_for_frames 5
cmp -s "$USER_FOLDER/statistics.sav" "$WORK/statistics.seeded" || fail "statistics.sav changed after Enter and Yes: $(od -An -tu4 -v "$USER_FOLDER/statistics.sav" | tr -s " \n" " ")"

# The button still asks, and Escape answers.
click_at "${RESET_BUTTON[@]}"
screenshot asked_again
again=$(box_change "$NO_QUESTION" "$SHOT")
((again > 5000)) || fail "Reset Statistics asked nothing the second time ($again pixels changed)"
hold_key Escape

end_after_sigterm
cmp -s "$USER_FOLDER/statistics.sav" "$WORK/statistics.seeded" || fail "statistics.sav changed by the end"
no_error_lines
echo "stats_reset_question: ok"
