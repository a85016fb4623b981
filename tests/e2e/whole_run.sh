#!/usr/bin/env bash
# A whole run of the real game as a player plays it, on the content of tests/e2e/fixtures/whole_run/ laid over a
# copy of GameResources/: the mansion has a single floor whose entrance room holds, beside the start, traps that
# kill any hero on the left and a chest with the lantern of all light on the right (walls stop a held arrow key
# after one step). Keys are held for 300 ms, clicks are a button held as long; each screen is recognised from the
# log's "Entering Screen: <name>" and each step is screenshotted and checked by its pixels.
#   1. The splash, press start (Enter), the main menu (Enter on New Game), the hero creation (Enter: any class),
#      the dungeon selection (Enter on the mansion), the intro (Enter through page 1, the title, the campfire and
#      page 3; a page gone by itself before it could be shot is said and passed over) and the in-game screen,
#      whose first save appears.
#   2. The tutorial (Space closes it), a step up (W), the pause menu: C saves again and play goes on; Escape and E save
#      and give the main menu with Continue; Continue, the preview (or the joke dialog) and Load give the same run.
#   3. Left (A) onto a trap: the death page (grey veil, red sentence), Enter, the statistics page (rows with
#      their marks), Enter, the main menu without Continue and without the save.
#   4. A second new game: D (right) opens the chest, W and D reach the loot, P picks items up until the lantern
#      ends the run: its page, the campfire ending (Enter does nothing there), the statistics page, a click each,
#      and the main menu, the save gone again; statistics.sav counts two games, one lost and one won.
#   5. Exit (Left and Enter when the game asks): the game ends with status 0.
# With SCREENSHOTS_OUT set, the main screens are also written there halved to 640 x 360 PNG.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session whole_run
echo "shown_tutorials=0;" >> "$SETTINGS"
[[ -z "${SCREENSHOTS_OUT:-}" ]] || SCREENSHOTS_OUT=$(realpath -m "$SCREENSHOTS_OUT")

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
cd "$WORK/root"

# shot <name> [kept [frames]]: grabs the screen as $WORK/<name>.png after the given frames (default 5); with "kept",
# also halved into SCREENSHOTS_OUT when set.
# E2E_SHOTS names a folder that keeps every grab whole.
shot() {
    grab "$1" "${3:-5}"
    if [[ "${2:-}" == kept && -n "${SCREENSHOTS_OUT:-}" ]]; then
        keep_halved "$1" "$SCREENSHOTS_OUT"
    fi
    if [[ -n "${E2E_SHOTS:-}" ]]; then
        mkdir -p "$E2E_SHOTS"
        cp "$WORK/$1.png" "$E2E_SHOTS/"
    fi
}

# lit_box <name> <x0> <y0> <x1> <y1> ...: the lit pixel counts of boxes of a grab.
lit_box() {
    pixel_counts "$1" lit "${@:2}"
}

# page3_shown: grabs the screen as intro_page3 and says whether it shows page 3; fails once the in-game screen was
# entered (an Enter meant for a page that had gone passed page 3 by).
page3_shown() {
    entered GameScreen && fail "page 3 was passed by: the page an Enter was meant for had gone by itself"
    shot intro_page3 "" 2
    [[ "$(intro_page intro_page3)" == page3 ]]
}

# statistics_rows <name>: checks that a grab shows the run's statistics page: a column of white rows a little left
# of the middle and their pale marks just left of them, over the grey veil.
statistics_rows() {
    local marks text veil
    read -r marks < <(pixel_counts "$1" bright 490 220 518 540)
    read -r text < <(pixel_counts "$1" white 518 220 900 540)
    read -r veil < <(pixel_counts "$1" veil 0 0 1280 720)
    echo "$1: $marks bright pixels of the marks, $text white pixels of the rows, $veil of the veil"
    ((veil > 1280 * 720 / 2)) || fail "$1: no grey veil ($veil)"
    ((marks > 300 && text > 3000)) || fail "$1: no rows with their marks ($marks, $text)"
}

# ---- 1. From the splash to the game.
start_game "$GAME"
wait_for_game_window
wait_for "the splash screen" 60 entered SplashScreen
shot splash
read -r splash_white < <(pixel_counts splash white 0 0 1280 720)
echo "splash: $splash_white white pixels"
((splash_white < 1280 * 720 / 2)) || fail "the splash screen is white ($splash_white pixels)"

wait_for "the press-start screen" 30 entered PressStartScreenName
shot press_start kept
read -r top band bottom < <(lit_box press_start 0 0 1280 250 0 250 1280 470 0 470 1280 720)
echo "press start: lit top $top, middle $band, bottom $bottom"
((band > 200 && top == 0 && bottom == 0)) || fail "the press-start screen is not lit only in its middle band"

hold Return
wait_for "the main menu" 30 entered MainScreen
shot main_menu kept
read -r logo rows < <(lit_box main_menu 440 100 840 250 520 320 760 660)
echo "main menu: lit logo $logo, rows $rows"
((logo > 5000 && rows > 5000)) || fail "the main menu lacks its logo or its rows ($logo, $rows)"

# With no save the first row is New Game.
hold Return
wait_for "the hero creation" 30 entered CreateNewGameScreen
wait_for_frames 10
shot hero_creation kept
read -r heroes buttons < <(lit_box hero_creation 0 0 1280 360 0 600 1280 720)
echo "hero creation: lit upper half $heroes, bottom band $buttons"
((heroes > 2000 && buttons > 1000)) || fail "the hero creation lacks its heroes or its buttons ($heroes, $buttons)"

# Enter starts with whichever class the screen chose at random.
hold Return
wait_for "the dungeon selection" 30 entered DungeonSelectScreen
wait_for_frames 10
shot dungeon_selection kept
# The cards of 144 x 96 stand in a column on the window's middle line, 136 px apart from y 139 down; only the first,
# the mansion, is open to a new player.
read -r first second third fourth < <(lit_box dungeon_selection 568 91 712 187 568 227 712 323 568 363 712 459 568 499 712 595)
echo "dungeon cards: lit $first, $second, $third, $fourth"
((first > 5000)) || fail "the mansion's card is not bright ($first)"
((second < 500 && third < 500 && fourth < 500)) || fail "a locked card is not dark ($second, $third, $fourth)"

hold Return
wait_for "the intro" 30 entered IntroScreen
# The story's pages keep time, not frames: page 1 gives way to the campfire's title by itself after 13 s, the title
# to the talk 2 s later, and the talk ends by itself about 30 s after it starts, on page 3, which waits for Enter.
# The time the intro took to load counts too (the first frame's elapsed time holds it). So on a busy machine page 1
# may be gone before it can be shot, and a late Enter would skip a page too many. Hence: waits before a shot in
# seconds, shots after two frames, Enter right after the shot that shows its page, Enter on the talk only early in
# it, and a page gone by itself is said and passed over, never pressed on; page 3 is waited for.
sleep 1.5
shot intro kept 2
page=$(intro_page intro)
talk_young=0
if [[ "$page" == page1 ]]; then
    hold Return
    talk_from=$SECONDS
    read -r middle < <(lit_box intro 540 260 740 460)
    echo "intro page 1: lit middle $middle"
    ((middle > 1500)) || fail "page 1 is not lit around the centre ($middle)"
    # The campfire's title goes by itself.
    sleep 3
    shot campfire kept 2
    ((SECONDS - talk_from < 15)) && talk_young=1
    page=$(intro_page campfire)
    if [[ "$page" == page1 ]]; then
        fail "Enter did not leave page 1"
    fi
else
    echo "intro page 1 had gone by itself when it was shot (the $page showed)"
    cp "$WORK/intro.png" "$WORK/campfire.png"
fi
if [[ "$page" == campfire ]]; then
    # Enter skips the talk, if the talk is young enough for the key to reach it before it ends: else it would pass
    # page 3 by, and the next Enter would close the tutorial.
    ((talk_young)) && hold Return
    read -r fire corners < <(lit_box campfire 540 260 740 460 0 0 120 80)
    echo "campfire: lit middle $fire, top-left corner $corners"
    ((fire > 1500 && corners < 30)) || fail "the campfire is not lit at the fire alone ($fire, $corners)"
else
    echo "the campfire's talk had ended by itself when it was shot"
fi

wait_for "page 3" 120 page3_shown
read -r middle < <(lit_box intro_page3 540 260 740 460)
echo "intro page 3: lit middle $middle"
((middle > 1500)) || fail "page 3 shows no building in the middle ($middle)"

hold Return
wait_for "the in-game screen" 180 entered GameScreen
wait_for "shown_tutorials=1 in config.ini" 60 grep -q '^shown_tutorials=1;' "$SETTINGS"
wait_for "the run's first save" 120 test -s "$SAVE"
echo "whole_run: the first run has started and is saved"

# ---- 2. The tutorial, a step, the pause menu, saving and quitting, Continue.
# On a busy machine the run's first save can come before the screen has drawn the tutorial.
wait_for_frames 10
shot tutorial
read -r corner_gold far_gold < <(pixel_counts tutorial gold 680 420 1280 720 0 0 600 300)
echo "tutorial: gold pixels at the bottom-right $corner_gold, at the top-left $far_gold"
((corner_gold > 1500 && far_gold < 100)) || fail "no controls picture at the bottom-right ($corner_gold, $far_gold)"

hold space
shot game kept
veiled=$(convert "$WORK/tutorial.png" -crop 400x240+440+120 +repage -colorspace gray -format '%[fx:int(1000*mean)]' info:)
open=$(convert "$WORK/game.png" -crop 400x240+440+120 +repage -colorspace gray -format '%[fx:int(1000*mean)]' info:)
echo "the floor around the hero: $veiled under the tutorial, $open after Space"
((open > veiled + 20)) || fail "Space did not close the tutorial ($veiled, then $open)"

# The walls above the start stop the hero after one step. The bound keys walk (W, A, S, D by default): the arrows
# would aim instead while the game holds a target.
hold w
wait_for_frames 20
shot stepped
hold Escape
shot pause kept
read -r playing_left < <(lit_box stepped 0 0 300 720)
read -r paused_left < <(lit_box pause 0 0 300 720)
echo "pause menu: lit left strip $playing_left, then $paused_left"
((paused_left * 3 < playing_left + 3)) || fail "the pause menu did not darken the floor ($playing_left, $paused_left)"

saves=$(saves_logged)
before=$(saved_at)
hold c
wait_for "the save written again at C" 60 more_saves_than "$saves"
saved_since "$before" || fail "the save's file is unchanged after C"
shot resumed
read -r resumed_left < <(lit_box resumed 0 0 300 720)
echo "after C the lit left strip is $resumed_left"
((resumed_left * 2 > playing_left)) || fail "play did not go on after C ($resumed_left)"
game_ended && fail "the game ended at C"

hold Escape
saves=$(saves_logged)
before=$(saved_at)
main_menus=$(entered_count MainScreen)
hold e
wait_for "the main menu after E" 60 entered_more_than MainScreen "$main_menus"
test -s "$SAVE" || fail "the save is gone after E"
more_saves_than "$saves" || fail "E did not save: no log line of a write"
saved_since "$before" || fail "E did not save: the file is unchanged"

# Continue is the first row now: Enter shows the preview, or once in a hundred the joke dialog, and Left, Enter
# load the run from either.
shot main_menu_continue
hold Return
wait_for_slide
shot preview
games=$(entered_count GameScreen)
hold Left Return
wait_for "the in-game screen of the loaded run" 120 entered_more_than GameScreen "$games"
wait_for_frames 30
shot loaded
# The floors are drawn at random for each new run: the same picture means the same run.
difference=$(picture_difference stepped loaded)
echo "the loaded run differs from the saved one by $difference"
((difference < 60)) || fail "the loaded run is not the saved one ($difference)"

# ---- 3. Death.
games=$(entered_count MainScreen)
walk_into_the_trap
shot death kept
read -r veil < <(pixel_counts death veil 0 0 1280 720)
read -r red < <(pixel_counts death red 0 260 1280 460)
echo "death page: $veil pixels of the grey veil, $red red pixels in the middle band"
((veil > 1280 * 720 / 2)) || fail "no grey veil over the floor ($veil)"
((red > 300)) || fail "no red death sentence ($red)"

hold Return
shot statistics kept
statistics_rows statistics
read -r red < <(pixel_counts statistics red 0 260 1280 460)
echo "red pixels in the middle band: $red"
((red < 50)) || fail "the death sentence is still shown ($red)"

hold Return
wait_for "the main menu after the death" 60 entered_more_than MainScreen "$games"
wait_for "the save removed after the death" 30 save_gone

# ---- 4. A second new game, won.
second_new_game
# Each of the keys below may be pressed again and again without harm (a bump on an open chest does nothing, the
# walls stop the steps), so each is repeated, in case one went unheeded.
open_the_chest
shot chest_open
pick_up_until_won
shot victory kept
read -r veil < <(pixel_counts victory veil 0 0 1280 720)
read -r glow < <(pixel_counts victory white 440 160 840 560)
echo "victory page: $veil pixels of the grey veil, $glow bright pixels around the lantern"
((veil > 1280 * 720 / 4)) || fail "no victory overlay after picking up the chest's loot ($veil)"
((glow > 2000)) || fail "no lantern in its glow ($glow)"

click_at 640 360
# The heroes walk to the campfire by the game's clock, with nothing logged.
sleep 2
shot campfire_ending kept
read -r fire corners < <(lit_box campfire_ending 540 260 740 460 0 0 120 80)
echo "campfire ending: lit middle $fire, top-left corner $corners"
((fire > 1500)) || fail "the campfire ending is not lit at the fire ($fire)"
hold Return
shot campfire_after_enter
difference=$(picture_difference campfire_ending campfire_after_enter)
echo "Enter changed the campfire ending by $difference"
((difference < 40)) || fail "Enter left the campfire ending ($difference)"

click_at 640 360
shot victory_statistics
statistics_rows victory_statistics

games=$(entered_count MainScreen)
click_at 640 360
wait_for "the main menu after the victory" 60 entered_more_than MainScreen "$games"
wait_for "the save removed after the victory" 30 save_gone

# statistics.sav: the count of statistics, then one little-endian int32 each, in the game's own order: games
# started first, then games lost; "FinishInMansion" is the 51st.
read -r started lost won < <("$PYTHON" -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<i", data, 0)[0]
values = struct.unpack_from("<%di" % count, data, 4)
print(values[0], values[1], values[50])
' "$USER_FOLDER/statistics.sav")
echo "statistics.sav: $started games started, $lost lost, $won won in the mansion"
((started == 2 && lost == 1 && won == 1)) || fail "statistics.sav does not count the two games"

# ---- 5. Exit.
wait_for_frames 5
hold Down Down Down Down
leave_by_exit

expected="SplashScreen PressStartScreenName MainScreen CreateNewGameScreen DungeonSelectScreen IntroScreen GameScreen"
expected+=" MainScreen GameScreen MainScreen CreateNewGameScreen DungeonSelectScreen IntroScreen GameScreen MainScreen"
screens=$(grep -o 'Entering Screen: [A-Za-z]*' "$LOG" | sed 's/Entering Screen: //' | tr '\n' ' ' | sed 's/ $//')
echo "screens: $screens"
[[ "$screens" == "$expected" ]] || fail "the screens came in another order than: $expected"
no_error_lines
echo "whole_run: ok"
