#!/usr/bin/env bash
# The way into the game, as a player meets it. Without input the splash screen gives way to the press-start
# screen within 6 s, whose screenshot is lit only in a band across the middle (the prompt, or nothing else);
# Enter opens the main menu, whose screenshot shows the logo and the rows; Down four times and Enter on Exit (then
# Left and Enter when the game asks whether to leave) end the game with status 0. A second run makes a save through
# the console; in a third one the main menu has Continue selected, Enter shows the preview of the save with its
# thumbnail, and Left, Enter start the game ("GameScreen"); SIGTERM then ends it with status 0.
# Screens are followed through the log's "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session front_end
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

# shot <n>: takes screenshot number n with F10 and waits for it on disk. The game saves the frame it drew before,
# so the screen shown is given a few frames first: a busy machine can take the 0.5 s waited before for one.
shot() {
    wait_for_frames 3
    press_key F10
    wait_for "screenshot $1" 30 more_screenshots_than "$1"
}

# measure <file> lit <x0> <y0> <x1> <y1>: how many pixels of the 1280x720 screenshot's box are brighter than
# near-black; measure <file> box ...: the counts of nearly black and nearly white pixels, and the box's area.
measure() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
mode, x0, y0, x1, y1 = sys.argv[1], *map(int, sys.argv[2:6])
data = sys.stdin.buffer.read()
width = 1280
lit = dark = light = 0
for y in range(y0, y1):
    row = data[y * width * 3:(y + 1) * width * 3]
    for x in range(x0, x1):
        r, g, b = row[x * 3], row[x * 3 + 1], row[x * 3 + 2]
        top = max(r, g, b)
        lit += top > 40
        dark += top < 16
        light += min(r, g, b) > 240
if mode == "lit":
    print(lit)
else:
    print(dark, light, (x1 - x0) * (y1 - y0))
' "$2" "$3" "$4" "$5" "$6"
}


cd "$SOURCE"

# Run 1: splash, press start, the main menu, Exit.
start_game "$GAME"
wait_for_game_window
wait_for "splash screen" 60 entered SplashScreen
wait_for "press-start screen" 6 entered PressStartScreenName
wait_for_frames 5
shot 0
top=$(measure "$SHOTS/screenshots0.tga" lit 0 0 1280 250)
band=$(measure "$SHOTS/screenshots0.tga" lit 0 250 1280 470)
bottom=$(measure "$SHOTS/screenshots0.tga" lit 0 470 1280 720)
echo "press start: lit top $top, middle $band, bottom $bottom"
(( band > 200 && top == 0 && bottom == 0 )) || fail "the press-start screen is not lit only in its middle band"

press_key Return
wait_for "main menu" 30 entered MainScreen
wait_for_frames 5
shot 1
logo=$(measure "$SHOTS/screenshots1.tga" lit 440 100 840 250)
rows=$(measure "$SHOTS/screenshots1.tga" lit 520 320 760 660)
echo "main menu: lit logo $logo, rows $rows"
(( logo > 5000 )) || fail "no logo on the main menu ($logo lit pixels)"
(( rows > 5000 )) || fail "no rows on the main menu ($rows lit pixels)"

press_key Down Down Down Down
leave_by_exit
echo "front_end: Exit ends the game"

# Run 2: a save, made by entering a run through the console.
rm -f "$LOG"
start_game "$GAME" -console
wait_for_game_window
goto_game_by_console
wait_for "save game" 120 test -s "$USER_FOLDER/savefile_01.save"
wait_for "log line of the save" 30 grep -Eq 'Took [0-9.]+ms to write savefile_01' "$LOG"
wait_for "thumbnail" 30 test -s "$USER_FOLDER/savefile_01.thumb"
end_after_sigterm

# Run 3: Continue, the preview, Load.
rm -f "$LOG" "$SHOTS"/*.tga
start_game "$GAME"
wait_for_game_window
reach_main_menu
press_key Return
wait_for_slide
shot 0
# The dialog (420 x 230) is centred: its thumbnail box lies at its top-left corner + (30, 40), 135 x 75.
read -r dark light area < <(measure "$SHOTS/screenshots0.tga" box 460 285 595 360)
echo "preview thumbnail: $dark dark, $light white of $area pixels"
(( dark < area * 9 / 10 )) || fail "the preview's thumbnail is black"
(( light < area * 9 / 10 )) || fail "the preview's thumbnail is white"
press_key Left Return
wait_for "game screen" 60 entered GameScreen
end_after_sigterm
echo "front_end: ok"
