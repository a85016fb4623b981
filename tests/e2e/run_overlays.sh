#!/usr/bin/env bash
# The overlays of a run in the real game, started with "-console" and the tutorial not seen yet. "screen goto 2"
# enters the in-game screen, which shows the tutorial (the controls picture at the bottom-right over a dark veil)
# and writes shown_tutorials=1 to config.ini; Space closes it. Escape shows the pause menu, which darkens the
# screen; Down twice and Enter open the options panel over it, and Escape closes the panel while the menu stays.
# C saves (the save file is written again) and play resumes; Escape then E save and enter the main menu with the
# save still there. SIGTERM then ends the game with status 0. Screenshots are taken of the X screen, since the
# game's own screenshot key would close the tutorial like any other key. E2E_SHOTS names a folder to keep them in.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session run_overlays
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SETTINGS="$USER_FOLDER/config.ini"
SAVE="$USER_FOLDER/savefile_01.save"
echo "shown_tutorials=0;" >> "$SETTINGS"
cd "$SOURCE"

# shot <name>: the X screen after a few more frames, as $WORK/<name>.png (kept in E2E_SHOTS when set).
shot() {
    wait_for_frames 5
    import -window root "$WORK/$1.png"
    if [[ -n "${E2E_SHOTS:-}" ]]; then
        mkdir -p "$E2E_SHOTS"
        cp "$WORK/$1.png" "$E2E_SHOTS/"
    fi
}

# mean <name> <geometry>: the mean grey (0 to 1000) of that part of a screenshot.
mean() {
    convert "$WORK/$1.png" -crop "$2" +repage -colorspace gray -format '%[fx:int(1000*mean)]' info:
}

# gold <name> <geometry>: how many pixels of that part have the gold of the interface's frames.
gold() {
    convert "$WORK/$1.png" -crop "$2" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data), 3)
          if data[i] >= 170 and 130 <= data[i + 1] <= 210 and data[i + 2] <= 140 and data[i] - data[i + 2] >= 60))
'
}

# differs <a> <b>: the mean difference (0 to 1000) of two screenshots.
differs() {
    convert "$WORK/$1.png" "$WORK/$2.png" -compose difference -composite -colorspace gray \
        -format '%[fx:int(1000*mean)]' info:
}

start_game "$GAME" -console
wait_for_game_window
goto_game_by_console
wait_for "the in-game screen" 120 entered GameScreen
wait_for "shown_tutorials=1 in config.ini" 60 grep -q '^shown_tutorials=1;' "$SETTINGS"
wait_for "the run's first save" 120 test -s "$SAVE"
# The console takes the keys while it is open: closing it does not reach the tutorial.
press_key grave
shot tutorial

# The picture's gold frame at the bottom-right corner, none at the top-left; the veil darkens the floor.
corner_gold=$(gold tutorial 600x300+680+420)
far_gold=$(gold tutorial 600x300+0+0)
echo "tutorial: gold pixels at the bottom-right $corner_gold, at the top-left $far_gold"
((corner_gold > 1500)) || fail "no controls picture at the bottom-right ($corner_gold gold pixels)"
((far_gold < 100)) || fail "gold at the top-left while the tutorial shows ($far_gold pixels)"

press_key space
shot playing
veiled=$(mean tutorial 400x240+440+120)
open=$(mean playing 400x240+440+120)
echo "the floor around the hero: $veiled under the tutorial, $open after Space"
((open > veiled + 20 && veiled * 2 < open)) || fail "Space did not close the tutorial ($veiled, then $open)"
# The bar's own buttons at the corner have some gold too.
playing_gold=$(gold playing 600x300+680+420)
((corner_gold > 3 * playing_gold)) || fail "the controls picture is still shown ($playing_gold gold pixels)"

press_key Escape
shot paused
playing_left=$(mean playing 300x720+0+0)
paused_left=$(mean paused 300x720+0+0)
playing_all=$(mean playing 1280x720+0+0)
paused_all=$(mean paused 1280x720+0+0)
echo "pause menu: left strip $playing_left -> $paused_left, whole screen $playing_all -> $paused_all"
((paused_all < playing_all)) || fail "the pause menu did not darken the screen ($playing_all, then $paused_all)"
((paused_left * 3 < playing_left + 3)) || fail "the floor beside the menu is not darkened ($playing_left, then $paused_left)"

# The floor stands still while paused: only the menu changes the picture from here on.
press_key Down Down
shot focused
press_key Return
shot options
panel_change=$(differs focused options)
echo "the options panel changes the picture by $panel_change"
((panel_change > 5)) || fail "Down, Down, Enter did not open the options panel"

press_key Escape
shot menu_again
back=$(differs focused menu_again)
echo "after Escape the picture differs from the pause menu's by $back"
((back < 2)) || fail "Escape did not close the options panel back to the pause menu ($back)"
game_ended && fail "the game ended"

saves=$(saves_logged)
before=$(saved_at)
press_key c
wait_for "the save written again" 60 more_saves_than "$saves"
saved_since "$before" || fail "the save's file is unchanged after C"
shot resumed
resumed_left=$(mean resumed 300x720+0+0)
echo "after C the left strip is back at $resumed_left"
((resumed_left * 3 > paused_left * 3 + 3 && resumed_left * 2 > playing_left)) ||
    fail "play did not resume after C ($paused_left paused, $resumed_left after)"

main_menus=$(entered_count MainScreen)
press_key Escape
wait_for_frames 5
press_key e
wait_for "the main menu" 60 entered_more_than MainScreen "$main_menus"
test -s "$SAVE" || fail "the save is gone after saving and quitting"
end_after_sigterm
echo "run_overlays: ok"
