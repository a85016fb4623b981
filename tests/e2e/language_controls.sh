#!/usr/bin/env bash
# The language screen in the real game. Options and Language open it with the three shipped languages in rows,
# one of them yellow; Escape goes back to the main menu with config.ini keeping no language of the screen's; a
# second visit with Down twice and Enter chooses Russian, which reaches config.ini and redraws the rows with the
# Russian font. Then Options, Key Binding, a click on the first row, K and a click on Apply store K as key_0 in
# config.ini. SIGTERM then ends the game with status 0. Screens are followed through the log's
# "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session language_controls
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"

# logged <count> <text>: whether the game's log holds the text at least count times. The log is read at each
# call, so wait_for can poll it (a count expanded in wait_for's own arguments would never change).
logged() {
    local found
    found=$(grep -c "$2" "$LOG" 2>/dev/null || true)
    ((${found:-0} >= $1))
}

# shot <n>: takes screenshot number n with F10 and waits for it on disk.
shot() {
    press_key F10
    wait_for "screenshot $1" 30 more_screenshots_than "$1"
}

# colours <file>: the counts of yellow and of white pixels of the 1280x720 screenshot.
colours() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
yellow = white = 0
for i in range(0, len(data) - 2, 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    if r > 200 and g > 200 and b < 80:
        yellow += 1
    elif min(r, g, b) > 200:
        white += 1
print(yellow, white)
'
}


# Main menu: Options is the third row; on the options page Up from Back wraps to Language, the last row. Waits
# for this visit's own entry, so that no key meant for the language screen reaches the menu on a slow machine.
open_language_screen() {
    local visits
    visits=$(grep -c 'Entering Screen: ChooseLanguageScreenName' "$LOG" || true)
    hold_key Down
    hold_key Down
    hold_key Return
    wait_for_slide
    hold_key Up
    hold_key Return
    wait_for "language screen" 30 logged "$((visits + 1))" 'Entering Screen: ChooseLanguageScreenName'
    wait_for_frames 3
}

cd "$SOURCE"
start_game "$GAME"
wait_for_game_window
reach_main_menu

open_language_screen
wait_for_frames 5
shot 0
read -r yellow white < <(colours "$SHOTS/screenshots0.tga")
echo "language screen: $yellow yellow, $white white pixels"
(( yellow > 50 && white > 100 )) || fail "the language screen shows no yellow row among white ones"
hold_key Escape
wait_for "main menu after Escape" 30 logged 2 'Entering Screen: MainScreen'
grep -q '^language=russian' "$USER_FOLDER/config.ini" && fail "Escape changed the language in config.ini"
grep -q '^language=japanese' "$USER_FOLDER/config.ini" && fail "Escape changed the language in config.ini"
wait_for_frames 5

open_language_screen
wait_for_frames 5
hold_key Down
hold_key Down
hold_key Return
wait_for "main menu after the choice" 30 logged 3 'Entering Screen: MainScreen'
wait_for "russian in config.ini" 10 grep -q '^language=russian' "$USER_FOLDER/config.ini"
wait_for_frames 5
open_language_screen
wait_for_frames 5
shot 1
cmp -s "$SHOTS/screenshots0.tga" "$SHOTS/screenshots1.tga" && fail "the rows look the same in Russian"

# Key bindings, in Russian now: back on the main menu, Options and Key Binding, two rows up from Back. The window
# stands at the centre (640, 360) with its first row's text just above (470, 210) and Apply at (730, 520): a click on the row,
# K held, and a click on Apply store K (75) as the first key.
hold_key Escape
wait_for "main menu after the second choice" 30 logged 4 'Entering Screen: MainScreen'
wait_for_frames 5
hold_key Down
hold_key Down
hold_key Return
wait_for_slide
hold_key Up
hold_key Up
hold_key Return
wait_for_slide
click_at 500 203
hold_key k
grep -q '^key_0=75' "$USER_FOLDER/config.ini" && fail "the key reached config.ini before Apply"
click_at 730 520
wait_for "key_0=75 in config.ini" 10 grep -q '^key_0=75' "$USER_FOLDER/config.ini"
end_after_sigterm
echo "language_controls: ok"
