#!/usr/bin/env bash
# The main menu's statistics and credits windows in the real game, with the settings of game_session.sh (1280x720,
# fullscreen=0, disable_in_background=0). On "MainScreen" Down and Enter open the statistics: the window's frame
# (620 x 500 at the centre) and its rows are lit, the rest of the screen is dimmed. Escape returns to the main rows;
# Down twice more and Enter open the credits, whose text rises: two screenshots a second apart differ. A click
# closes them, and Up three times and Enter then enter "CreateNewGameScreen". SIGTERM ends the game with status 0.
# Keys are held (keydown, 300 ms, keyup); screens are followed through the log's "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
KEEP=${3:-}
start_game_session stats_credits
tutorial_seen
cd "$SOURCE"

# brightness <file> <x> <y> <width> <height>: ten times the mean of the three channels (0..2550) over that
# rectangle, then the count of its near-white pixels (every channel above 200: text).
brightness() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
white = sum(1 for i in range(0, len(data) - 2, 3) if min(data[i], data[i + 1], data[i + 2]) > 200)
print(sum(data) * 10 // max(1, len(data)), white)
'
}

# differing <file> <file>: the count of pixels that differ between two screenshots of the same size.
differing() {
    "$PYTHON" - "$1" "$2" <<'PY'
import subprocess, sys
a, b = (subprocess.run(["convert", f, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
        for f in sys.argv[1:3])
print(sum(1 for i in range(0, min(len(a), len(b)) - 2, 3) if a[i:i + 3] != b[i:i + 3]))
PY
}

start_game "$GAME"
wait_for_game_window
wait_for "press-start screen" 120 entered PressStartScreenName
press_key Return
wait_for "main menu" 60 entered MainScreen
xdotool mousemove --window "$WID" 1270 10
wait_for_frames 10
screenshot main_menu
read -r side_before _ < <(brightness "$SHOT" 0 0 300 720)

# The statistics: Down to "STATS", Enter, and the slide's quarter of a second.
hold_key Down
hold_key Return
wait_for_slide
wait_for_frames 5
screenshot statistics
read -r side_after _ < <(brightness "$SHOT" 0 0 300 720)
read -r frame_mean frame_text < <(brightness "$SHOT" 345 130 590 460)
echo "left side: $side_before before, $side_after with the statistics; frame: mean $frame_mean, $frame_text text pixels"
# The background moves (eyes, fog), so only a plain dimming counts.
((side_after * 10 < side_before * 6)) || fail "the rest of the screen was not dimmed ($side_before, then $side_after)"
((frame_text > 2000)) || fail "no rows lit in the statistics frame ($frame_text text pixels)"

hold_key Escape
wait_for_slide
wait_for_frames 5
screenshot back
read -r side_back _ < <(brightness "$SHOT" 0 0 300 720)
echo "left side back on the main rows: $side_back"
((side_back * 10 > side_after * 18)) || fail "Escape did not lift the dimming ($side_after, then $side_back)"

# The credits: Down twice more to "Credits", Enter.
hold_key Down
hold_key Down
hold_key Return
wait_for_frames 10
screenshot credits_1
FIRST=$SHOT
# The credits rise by the game's clock, which nothing logs: a second of it.
sleep 1
wait_for_frames 3
screenshot credits_2
changed=$(differing "$FIRST" "$SHOT")
echo "credits: $changed pixels changed in a second"
((changed > 500)) || fail "the credits did not rise ($changed pixels changed)"

click_at 640 360
wait_for_slide
wait_for_frames 5
hold_key Up
hold_key Up
hold_key Up
hold_key Return
wait_for "the hero creation" 60 entered CreateNewGameScreen

end_after_sigterm
no_error_lines
echo "stats_credits: ok"
