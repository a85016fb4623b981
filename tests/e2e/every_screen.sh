#!/usr/bin/env bash
# Every screen and window of the real game, visited as a player reaches them, each grabbed whole: the front-end
# (splash, press start, the main menu and its statistics, feats, options, sound, graphics, key binding and credits
# windows, the language page, hero creation, dungeon selection, the intro), the run (the tutorial, the floor, the
# inventory with an item's details, the map, the journal, the pause menu and its options), the way back (the main
# menu with Continue, the save's preview, the overwrite question), a death with its statistics and a won run with
# its lantern, campfire and statistics. The content is that of tests/e2e/fixtures/whole_run/ laid over a copy of
# GameResources/: a single floor whose entrance room kills a hero stepping left and holds the lantern to the right.
#
# Each grab is checked by the regions of the table of its screen below (a row inside its frame, an icon inside its
# panel, a label inside its card), at the 1280 x 720 of the tests; at other sizes (E2E_SCREEN, with the window's
# settings to match) the grabs are only taken, for scripts/make-screenshots.sh --all.
# With SCREENSHOTS_OUT set every grab is also written there as NN_<name>.png, in the order of the visit.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session every_screen
SIZE=${E2E_SCREEN:-1280x720x24}
SIZE=${SIZE%x*}
WIDTH=${SIZE%x*}
HEIGHT=${SIZE#*x}
CHECKED=0
declare -A REGIONS
[[ "$SIZE" == 1280x720 ]] && CHECKED=1
sed -i -e "s/^width=.*/width=$WIDTH;/" -e "s/^height=.*/height=$HEIGHT;/" "$SETTINGS"
echo "shown_tutorials=0;" >> "$SETTINGS"
[[ -z "${SCREENSHOTS_OUT:-}" ]] || { SCREENSHOTS_OUT=$(realpath -m "$SCREENSHOTS_OUT"); mkdir -p "$SCREENSHOTS_OUT"; }

lay_content_root "$SOURCE/tests/e2e/fixtures/whole_run" "$SOURCE" "$WORK/root"
cd "$WORK/root"

# The region checks at 1280 x 720, one table a screen (support/region_checks.sh): kind, box, bound, what it proves.
REGIONS[stats]="
# The window's frame spans (330, 110) to (950, 610); its list is clipped from y 120 down.
white 345 118 900 122 < 1 the first row is whole, not cut by the top of the list
white 345 122 900 150 > 300 the first row is shown
# The flattened Reset Statistics button below the frame's right end: its top edge at y 620, its bottom at 641.
white 800 605 960 621 < 1 no part of the Reset Statistics label above its button's top edge
white 800 621 960 641 > 300 the Reset Statistics label inside its button
"
REGIONS[feats]="
bright 300 100 334 600 < 50 no icon hangs over the frame's left edge
grey 335 118 400 122 < 1 the first icon is whole, not cut by the top of the list
grey 400 125 640 135 < 20 the first name does not stand above its icon's middle
grey 400 135 640 158 > 400 the first name stands on its icon's middle line
"
# The pointer rests near the top-right corner when the hero creation, the dungeon selection and the language page
# are entered by keys: their cursor is drawn there, not at the window's top-left corner.
CURSOR_CHECKS="
bright 0 0 24 24 < 1 no cursor drawn at the top-left corner
bright 1220 60 1240 84 > 15 the cursor drawn where the pointer rests
"
REGIONS[language]="$CURSOR_CHECKS
# The three rows stand around the window's middle, from y 300 to 380.
gold 440 170 840 480 > 800 the page is framed as the main menu's windows are
white 500 210 780 260 > 500 the title stands above the rows
bright 500 410 780 440 > 200 the back hint stands below the rows
"
REGIONS[dungeon_selection]="$CURSOR_CHECKS
# The mansion's card spans (568, 91) to (712, 187); its caption goes below it, no wider than it.
white 540 170 568 230 < 1 the caption does not reach past the card's left edge
white 712 170 740 230 < 1 the caption does not reach past the card's right edge
white 568 183 712 196 < 1 the caption is not on the card's bottom edge
white 568 196 712 222 > 150 the caption stands below the card
"
REGIONS[hero_creation]="$CURSOR_CHECKS
# The heroes' row with the selection box: pixel art drawn at whole factors with nearest sampling keeps its few
# colours; smooth scaling blends them into thousands (15000 here).
colours 380 170 900 300 < 4000 the heroes are drawn sharp, not smoothed
"
# The run's statistics: twelve rows, their text standing on y 245, 269 and so on (glyphs from 230 to 244 for the
# first), their marks 17 px left of x 520; the gravestone in the bottom-right corner after a death only.
REGIONS[death_statistics]="
bright 500 228 518 246 > 30 the first mark beside its row's text
bright 500 246 518 253 < 1 no mark between the first and the second row
bright 500 520 518 560 < 1 no spare mark under the last row
veil 1268 500 1276 720 > 1759 the gravestone and its ground clear of the right edge
veil 1000 708 1270 716 > 2159 the gravestone and its ground clear of the bottom edge
bright 1100 540 1270 700 > 2000 the gravestone shown
"
REGIONS[victory_statistics]="
bright 500 228 518 246 > 30 the first mark beside its row's text
bright 1100 540 1270 700 < 20 no gravestone after a won run
"
REGIONS[victory]="
# The lantern grown sevenfold in the middle of its glow spans x 582 to 695: nothing of its neighbours in the atlas
# beside it, neither the line of its left neighbour nor the blob at its foot on the right.
dim 550 250 579 420 < 1 no line left of the lantern
dim 697 340 730 420 < 1 no blob right of the lantern's foot
"
REGIONS[credits]="
# The credits' column is centred on the window's middle line: its widest lines reach well left of x 530.
white 300 100 530 720 > 1000 the column reaches left of the middle
"

SHOT_NUMBER=0
# shot <name> [frames]: grabs the screen as $WORK/<name>.png after the given frames (default 5); kept in
# SCREENSHOTS_OUT when set, numbered in the order of the visit.
shot() {
    grab "$1" "${2:-5}"
    SHOT_NUMBER=$((SHOT_NUMBER + 1))
    if [[ -n "${SCREENSHOTS_OUT:-}" ]]; then
        convert "$WORK/$1.png" -strip -define png:exclude-chunks=date,time \
            "$SCREENSHOTS_OUT/$(printf '%02d' "$SHOT_NUMBER")_$1.png"
    fi
    echo "shot $SHOT_NUMBER: $1"
}

# park_pointer: the pointer out of the way, in the window's bottom-right corner.
park_pointer() {
    xdotool mousemove --window "$WID" $((WIDTH - 2)) $((HEIGHT - 2))
    wait_for_frames 2
}

# point_at_corner: the pointer to an empty spot near the window's top-right corner, where the cursor of the next
# screen, entered by keys alone, must be drawn before the pointer moves again.
point_at_corner() {
    xdotool mousemove --window "$WID" $((WIDTH - 60)) 60
    wait_for_frames 2
}

# page3_shown: whether the intro shows its page 3: the building fills the middle of the window, as intro_page tells
# it at 1280 x 720.
page3_shown() {
    local middle
    grab intro_page3 2
    read -r middle < <(pixel_counts intro_page3 lit $((WIDTH / 2 - 100)) $((HEIGHT / 2 - 100)) \
        $((WIDTH / 2 + 100)) $((HEIGHT / 2 + 100)))
    ((middle > 20000))
}

# check <screen>: the region checks of that screen's table, at the tested size only.
check() {
    ((CHECKED)) || return 0
    check_regions "$1"
}

# ---- The front-end.
start_game "$GAME"
wait_for_game_window "${WIDTH}x${HEIGHT}"
wait_for "the splash screen" 60 entered SplashScreen
shot splash
wait_for "the press-start screen" 30 entered PressStartScreenName
shot press_start
hold Return
wait_for "the main menu" 30 entered MainScreen
park_pointer
shot main_menu
check main_menu

# STATS, then its second tab with Right.
hold Down Return
wait_for_slide
shot stats
check stats
# The Feats tab's button stands right of the Stats one above the window's frame.
click_at $((WIDTH / 2 - 55)) $((HEIGHT / 2 - 288))
park_pointer
shot feats
check feats
hold Escape
wait_for_slide

# Options and each of its pages; Escape leads back to the options rows.
hold Down Return
wait_for_slide
shot options
for page in game sound graphics key_binding; do
    hold Down Return
    wait_for_slide
    shot "options_$page"
    hold Escape
    wait_for_slide
done
# Language leaves the main menu; Escape comes back to it, on its main rows.
languages=$(entered_count ChooseLanguageScreenName)
point_at_corner
hold Down Return
wait_for "the language page" 30 entered_more_than ChooseLanguageScreenName "$languages"
shot language
check language
menus=$(entered_count MainScreen)
hold Escape
wait_for "the main menu after the language page" 30 entered_more_than MainScreen "$menus"
park_pointer

# Credits: the fourth row.
hold Down Down Down Return
# The credits rise from the bottom by the game's clock, with nothing logged: a second lets their column
# rise into the window.
sleep 1
shot credits
check credits
# Four more seconds of the rise for the later shot, again by the clock alone.
sleep 4
shot credits_later
check credits_later
click_at $((WIDTH / 2)) $((HEIGHT / 2))
park_pointer
wait_for_slide
hold Up Up Up

# ---- A new game.
point_at_corner
hold Return
wait_for "the hero creation" 30 entered CreateNewGameScreen
wait_for_frames 10
shot hero_creation
check hero_creation
hold Return
wait_for "the dungeon selection" 30 entered DungeonSelectScreen
wait_for_frames 10
shot dungeon_selection
check dungeon_selection
hold Return
wait_for "the intro" 30 entered IntroScreen
# The intro's pages keep time, not frames, and log nothing as they turn (see whole_run.sh): the waits before
# its shots are in seconds.
sleep 1.5
shot intro 2
hold Return
sleep 3
shot intro_campfire 2
# The talk ends by itself on page 3, which waits for Enter.
wait_for "page 3" 120 page3_shown
shot intro_page3
hold Return
wait_for "the in-game screen" 180 entered GameScreen
wait_for "the run's first save" 120 test -s "$SAVE"
wait_for_frames 10
shot tutorial
hold space
park_pointer
shot game

# The windows of the run: inventory (with an item's details under the pointer), map, journal.
hold i
wait_for_slide
shot inventory
check inventory
# The blue potion, the second cell of the bag's first row, below the equipment and the stats panel.
click_at 85 410
# The clicked cell's glow fades by the clock over a second: the shot shows it half-faded, as it always has.
sleep 0.5
shot item_details
park_pointer
hold i
hold m
wait_for_slide
shot map
hold m
hold q
wait_for_slide
shot journal
hold q
hold Escape
wait_for_slide
shot pause
check pause
# Options is the pause menu's third button; Escape closes its panel, then the menu.
hold Down Down Down Return
wait_for_slide
shot pause_options
hold Escape
wait_for_slide
hold Escape
wait_for_slide
hold w
wait_for_frames 20

# Save and exit, then the main menu with Continue, the preview, and the overwrite question of New Game.
hold Escape
main_menus=$(entered_count MainScreen)
hold e
wait_for "the main menu after E" 60 entered_more_than MainScreen "$main_menus"
park_pointer
shot main_menu_continue
hold Return
wait_for_slide
shot load_preview
hold Escape
wait_for_slide
hold Down Return
wait_for_slide
shot overwrite_question
hold Right Return
wait_for_slide
hold Up Return
wait_for_slide
games=$(entered_count GameScreen)
hold Left Return
wait_for "the loaded run" 120 entered_more_than GameScreen "$games"
wait_for_frames 30

# ---- Death: the trap left of the start.
walk_into_the_trap
shot death
check death
menus=$(entered_count MainScreen)
hold Return
shot death_statistics
check death_statistics
hold Return
wait_for "the main menu after the death" 60 entered_more_than MainScreen "$menus"
wait_for "the save removed after the death" 30 save_gone

# ---- Victory: the lantern in the chest right of the start.
second_new_game
open_the_chest
pick_up_until_won
# The lantern grows to its full size over a second of the clock, which nothing logs.
sleep 1
shot victory
check victory
click_at $((WIDTH / 2)) $((HEIGHT / 2))
# The heroes walk to the campfire by the clock, with nothing logged.
sleep 2
shot campfire_ending
click_at $((WIDTH / 2)) $((HEIGHT / 2))
park_pointer
shot victory_statistics
check victory_statistics
menus=$(entered_count MainScreen)
click_at $((WIDTH / 2)) $((HEIGHT / 2))
wait_for "the main menu after the victory" 60 entered_more_than MainScreen "$menus"
end_after_sigterm
echo "every_screen: ok ($SHOT_NUMBER grabs at $SIZE)"
