#!/usr/bin/env bash
# A new game as a player starts it, with keys held for 300 ms each and the screens followed through the log's
# "Entering Screen: <name>" lines. Run 1, a fresh player with last_difficulty=2 in config.ini: Enter through
# press start, Enter on New Game gives the hero creation (its screenshot: the heroes lit in the upper half, the
# buttons at the bottom); Right and Enter give the dungeon selection (its screenshot: the first card bright, the
# three below dark); Down leaves the selection (the other cards are locked), Enter gives the intro and four Enters
# the in-game screen. config.ini then still holds last_difficulty=2 and the save savefile_01.save exists.
# Run 2, a new user folder with that config.ini and a statistics.sav with "FinishNormal" and "FinishInRackan" at
# 1 (every card open): the same keys reach the cards, Down three times and Enter open the custom window (its
# screenshot: the window lit in the middle over the darkened screen); clicks on two of its arrows and on its
# Start give the in-game screen, and config.ini holds the three last_custom_* indexes chosen. SIGTERM ends each run with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/support/screen_checks.sh"
start_game_session new_game
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
cat >> "$USER_FOLDER/config.ini" <<'INI'
shown_tutorials=1;
last_difficulty=2;
INI

# lit <file> <x0> <y0> <x1> <y1> [...]: for each box of the 1280 x 720 screenshot, the count of its pixels whose
# brightest channel is above 40.
lit() {
    pixel_counts "$1" lit "${@:2}"
}

# Press start, the main menu, New Game, the hero creation and its second class: the dungeon cards.
reach_the_cards() {
    start_game "$GAME"
    wait_for_game_window
    reach_main_menu
    hold Return
    wait_for "hero creation" 30 entered CreateNewGameScreen
    wait_for_frames 5
}

# The cards of 144 x 96 stand in a column on the window's middle line, 136 px apart from y 139 down.
CARD_BOXES=(568 91 712 187 568 227 712 323 568 363 712 459 568 499 712 595)

cd "$SOURCE"

# Run 1: a fresh player.
reach_the_cards
take_screenshot "hero creation"
read -r heroes_upper heroes_lower buttons < <(lit "$SHOT" 0 0 1280 360 0 360 1280 600 0 600 1280 720)
echo "hero creation: lit upper half $heroes_upper, below it $heroes_lower, bottom band $buttons"
((heroes_upper > 2000)) || fail "no heroes lit in the upper half ($heroes_upper)"
((buttons > 1000)) || fail "no buttons at the bottom ($buttons)"

hold Right Return
wait_for "dungeon selection" 30 entered DungeonSelectScreen
wait_for_frames 5
take_screenshot "dungeon cards"
read -r first second third fourth < <(lit "$SHOT" "${CARD_BOXES[@]}")
echo "dungeon cards: lit $first, $second, $third, $fourth"
((first > 5000)) || fail "the first card is not bright ($first)"
((second < 500 && third < 500 && fourth < 500)) || fail "a locked card is not dark ($second, $third, $fourth)"

hold Down Return
wait_for "intro" 30 entered IntroScreen
grep -q "Entering Screen: GameScreen" "$LOG" && fail "the game started before the intro"
hold Return Return Return Return
wait_for "in-game screen" 120 entered GameScreen
grep -q '^last_difficulty=2;' "$USER_FOLDER/config.ini" || fail "config.ini lost last_difficulty=2"
wait_for "save game" 120 test -s "$USER_FOLDER/savefile_01.save"
end_after_sigterm
echo "new_game: a fresh player reaches the game through the mansion"

# Run 2: every card open, the custom game.
SAVED_CONFIG="$WORK/config.ini"
cp "$USER_FOLDER/config.ini" "$SAVED_CONFIG"
export XDG_DATA_HOME="$WORK/data2"
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
mkdir -p "$USER_FOLDER"
cp "$SAVED_CONFIG" "$USER_FOLDER/config.ini"
# statistics.sav: the count of statistics, then one little-endian int32 each; "FinishNormal" is the 4th,
# "FinishInRackan" the 50th.
"$PYTHON" -c '
import struct, sys
values = [0] * 55
values[3] = 1
values[49] = 1
open(sys.argv[1], "wb").write(struct.pack("<56i", 55, *values))
' "$USER_FOLDER/statistics.sav"

reach_the_cards
hold Right Return
wait_for "dungeon selection" 30 entered DungeonSelectScreen
wait_for_frames 5
take_screenshot "open cards"
read -r first second third fourth < <(lit "$SHOT" "${CARD_BOXES[@]}")
echo "open cards: lit $first, $second, $third, $fourth"
((second > 5000 && third > 5000 && fourth > 5000)) || fail "a card stays locked ($second, $third, $fourth)"

hold Down Down Down Return
wait_for_frames 5
take_screenshot "custom window"
read -r window corners < <(lit "$SHOT" 440 220 840 500 0 0 200 120)
echo "custom window: lit middle $window, corner $corners"
((window > 10000)) || fail "no custom window in the middle ($window)"
entered IntroScreen && fail "the custom card went to the intro"

# The window (440 x 320) is centred. Its rows' values stand 70 px left of the middle, at y -90, -5 and 80 from
# it, between arrows 100 px to either side and 5 px higher; Start sits 35 px above the bottom edge. The left
# arrows of the difficulty and the floors take both to their first choice ("normal", 5), then Start.
click_at 470 350
click_at 470 435
click_at 640 485
wait_for "in-game screen" 120 entered GameScreen
for setting in last_custom_dungeon_size=1 last_custom_difficulty=0 last_custom_floor_count=0; do
    grep -q "^$setting;" "$USER_FOLDER/config.ini" || fail "config.ini does not hold $setting"
done
end_after_sigterm
echo "new_game: ok"
