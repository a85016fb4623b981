#!/usr/bin/env bash
# Starts the real game with "-console" under an X server of its own, opens the developer console with the
# backquote key, types "help" and Return into the window, and checks what the player sees: F10 screenshots taken
# before and after must show the panel, and the help answer's command lines (drawn in yellow) only after. The
# answers go to the console alone, so the HTML log must not hold them; it must show the console's font was found.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session console
LOG="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"
SHOTS="$XDG_DATA_HOME/Murkhollow/screenshots"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cd "$SOURCE"
start_game "$GAME" -console

wait_for_game_window
# Not before the press-start screen: the switch from the splash screen lets go of every key, and a backquote
# pressed before it, as can happen on a busy machine, would never be released for the console.
wait_for "press-start screen" 60 entered PressStartScreenName

# F10 saves the frame as a TGA and logs where; wait for the n-th such line.
snapshot() {
    press_key F10
    wait_for "screenshot $1" 60 more_screenshots_than $(($1 - 1))
}

# The console opens on the release of the backquote key and slides in over 200 ms.
press_key grave
wait_for_slide
snapshot 1
press_key h e l p Return
# The answer is written in the frame that read Return (press_key waits for it) and drawn in the next ones; F10
# saves the frame drawn before it.
wait_for_frames 3
snapshot 2

# The pixels of a screenshot: how many lines of yellow text it shows (the help answer's command lines, 255,255,0),
# whether any white text is shown on the panel, and how many pixels have the panel's colour (93,86,87 at alpha 210
# over the black of the press-start screen). Lines of text may touch (a descender above, a capital below), so a line
# is counted where the yellow of a row jumps to many times that of the row above: the top of the letters' bodies.
measure() {
    convert "$1" -depth 8 ppm:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
fields = []
pos = 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
width, height = int(fields[1]), int(fields[2])
pixels = data[pos + 1:]
bands = 0
white = 0
panel = 0
previous = 0
for y in range(height):
    row = pixels[y * width * 3:(y + 1) * width * 3]
    yellow = 0
    row_white = 0
    row_panel = 0
    for x in range(0, width * 3, 3):
        r, g, b = row[x], row[x + 1], row[x + 2]
        if r > 200 and g > 200 and b < 80:
            yellow += 1
        elif r > 200 and g > 200 and b > 200:
            row_white += 1
        elif abs(r - 77) < 6 and abs(g - 71) < 6 and abs(b - 72) < 6:
            row_panel += 1
    panel += row_panel
    # White on the panel only: the press-start prompt below it is white too.
    if row_panel > width // 4:
        white += row_white
    if yellow >= 20 and yellow >= 5 * previous:
        bands += 1
    previous = yellow
print(bands, white, panel)
'
}

[[ -f "$SHOTS/screenshots0.tga" && -f "$SHOTS/screenshots1.tga" ]] || fail "screenshots missing in $SHOTS"
read -r before_bands before_white before_panel < <(measure "$SHOTS/screenshots0.tga")
read -r after_bands after_white after_panel < <(measure "$SHOTS/screenshots1.tga")
echo "before: $before_bands yellow bands, $before_white white, $before_panel panel pixels"
echo "after: $after_bands yellow bands, $after_white white, $after_panel panel pixels"
(( before_panel > 100000 )) || fail "the console panel is not on screen after the backquote key"
(( before_white > 200 )) || fail "the console shows no text"
(( before_bands == 0 )) || fail "yellow lines on the console before help was typed"
# One line per command: anim, clear, db, help, resources, screen, sound.
(( after_bands == 7 )) || fail "expected the 7 command lines of help in yellow, saw $after_bands bands"

# Ask the game to close the way a window manager's close button does.
close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
status=$GAME_STATUS
(( status == 0 )) || fail "exit status $status (the console is released last at shut-down)"

grep -q 'Initialized Console' "$LOG" || fail "the console was not initialised"
grep -q 'Could not find console font' "$LOG" && fail "the console could not find its font"
grep -q 'List of Commands' "$LOG" && fail "the help answer reached the log file"
echo "console: ok"
