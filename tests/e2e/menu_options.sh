#!/usr/bin/env bash
# The main menu's background and option windows in the real game, with the settings of game_session.sh (1280x720,
# fullscreen=0, disable_in_background=0). The background: two starts, one with light_effects=1 and one with
# light_effects=0; on "MainScreen" the corners of the lit picture are darker than those of the unlit one (the light
# falls only around the assassin); R swaps the heroes' pixel sprites for their large portraits, which fills the
# band of the heroes with colour. The option windows, in a third start: Options and Game show the in-game options
# panel and Escape returns to the options rows; Options, Sound and Escape leave config.ini holding music_vol and
# fx_vol (the seeded file has neither); Options, Graphics shows the resolution text between the arrows, and a click
# on Apply keeps the 1280 x 720 window and writes width=1280, height=720, fullscreen=0 and disable_in_background=0
# anew. SIGTERM ends each start with status 0. Keys are held (keydown, 300 ms, keyup); screens are followed through
# the log's "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session menu_options
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
SETTINGS="$USER_FOLDER/config.ini"
echo "shown_tutorials=1;" >> "$SETTINGS"
cd "$SOURCE"

# corners <file>: the mean brightness (0..255, over the three channels) of three 40 x 40 corners of the screenshot:
# top left, top right and bottom left (the version label sits in the bottom-right one).
corners() {
    convert "$1" -auto-orient -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
width, height, side = 1280, 720, 40
total = count = 0
for x0, y0 in ((0, 0), (width - side, 0), (0, height - side)):
    for y in range(y0, y0 + side):
        for x in range(x0, x0 + side):
            i = (y * width + x) * 3
            total += data[i] + data[i + 1] + data[i + 2]
            count += 3
print(total // count)
'
}

# colourful <file>: the pixels of the band where the heroes stand (the bottom 170 rows) whose channels differ by
# more than 60: the heroes' clothes, against the grey-green ground and grass.
colourful() {
    convert "$1" -auto-orient -crop 1280x170+0+550 -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
found = 0
for i in range(0, len(data) - 2, 3):
    r, g, b = data[i], data[i + 1], data[i + 2]
    found += max(r, g, b) - min(r, g, b) > 60
print(found)
'
}

# enter_main_menu <light_effects>: starts the game with that setting and waits on the main menu, the pointer resting
# at the window's centre (the background's parallax follows it, and the cursor is drawn there).
enter_main_menu() {
    sed -i '/^light_effects=/d' "$SETTINGS"
    echo "light_effects=$1;" >> "$SETTINGS"
    rm -f "$LOG"
    start_game "$GAME"
    wait_for_game_window
    wait_for "press-start screen" 120 entered PressStartScreenName
    press_key Return
    wait_for "main menu" 60 entered MainScreen
    xdotool mousemove --window "$WID" 640 360
    wait_for_frames 10
}

# The background, lit and unlit.
enter_main_menu 1
take_screenshot
LIT=$(corners "$SHOT")
end_after_sigterm

enter_main_menu 0
take_screenshot
UNLIT=$(corners "$SHOT")
echo "corner brightness: $LIT with light effects, $UNLIT without"
((UNLIT > 15)) || fail "the unlit background has black corners ($UNLIT)"
((LIT * 2 < UNLIT)) || fail "the light effects did not darken the corners ($LIT with, $UNLIT without)"

# R swaps the pixel heroes for their portraits; a second R would swap them back, so it is typed once, in step with
# the game's frames.
before=$(colourful "$SHOT")
press_key r
wait_for_frames 5
take_screenshot
after=$(colourful "$SHOT")
echo "colourful pixels where the heroes stand: $before before R, $after after"
((after > 2 * before && after > 5000)) || fail "R did not show the heroes' portraits ($before, then $after pixels)"
end_after_sigterm

# bright_pixels <file> <x> <y> <width> <height>: the count of light pixels (every channel above 180) in that
# rectangle of the 1280x720 screenshot.
bright_pixels() {
    convert "$1" -auto-orient -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data) - 2, 3) if min(data[i], data[i + 1], data[i + 2]) > 180))
'
}

# setting <key>: the value config.ini holds for the key, without its ";".
setting() {
    sed -n "s/^$1=\([^;]*\);\?\$/\1/p" "$SETTINGS" | tail -n 1
}

# The option windows stand in the middle of the 1280 x 720 window, the options rows down its centre line.
CENTRE_X=640
CENTRE_Y=360

# Main menu without a save: Options is the third row. The options page opens on Back; Game is the row below it.
open_game_options() {
    hold_key Down
    hold_key Down
    hold_key Return
    wait_for_slide
    take_screenshot
    OPTIONS_SHOT=$SHOT
    hold_key Down
    hold_key Return
    wait_for_slide
    take_screenshot
    # The panel's frame and six labels fill its middle; the options rows under the dimming layer light little.
    local on_options on_game
    on_options=$(bright_pixels "$OPTIONS_SHOT" $((CENTRE_X - 185)) $((CENTRE_Y - 195)) 370 390)
    on_game=$(bright_pixels "$SHOT" $((CENTRE_X - 185)) $((CENTRE_Y - 195)) 370 390)
    echo "light pixels in the middle: $on_options on the options page, $on_game on page Game"
    cmp -s "$OPTIONS_SHOT" "$SHOT" && fail "Options and Game showed no panel"
    ((on_game > 0)) || fail "the in-game options panel shows no light pixel"
}

# Escape on page Game returns to the options rows, still on Game: Down and Return then open page Sound, and
# Escape there writes the settings (the seeded file has no volumes).
sound_options_escape() {
    hold_key Escape
    wait_for_slide
    grep -q '^music_vol=' "$SETTINGS" && fail "config.ini held music_vol before page Sound"
    hold_key Down
    hold_key Return
    wait_for_slide
    take_screenshot
    SOUND_SHOT=$SHOT
    hold_key Escape
    wait_for "music_vol in config.ini" 10 grep -q '^music_vol=' "$SETTINGS"
    grep -q '^fx_vol=' "$SETTINGS" || fail "config.ini has no fx_vol after page Sound"
    echo "after page Sound: music_vol=$(setting music_vol) fx_vol=$(setting fx_vol)"
}

# Down from Sound is Graphics. The resolution text stands between the arrows, above the middle of the panel.
graphics_options_apply() {
    hold_key Down
    hold_key Return
    wait_for_slide
    take_screenshot
    local text_band
    text_band=$(bright_pixels "$SHOT" $((CENTRE_X - 90)) $((CENTRE_Y - 95)) 180 40)
    echo "light pixels of the resolution text: $text_band"
    ((text_band > 30)) || fail "no resolution text between the arrows"
    cmp -s "$SOUND_SHOT" "$SHOT" && fail "page Graphics looks like page Sound"

    # Apply writes the whole file anew.
    rm -f "$SETTINGS"
    click_at $CENTRE_X $((CENTRE_Y + 115))
    wait_for "config.ini after Apply" 10 test -s "$SETTINGS"
    wait_for_frames 5
    [[ "$(setting width)" == 1280 ]] || fail "width=$(setting width) after Apply"
    [[ "$(setting height)" == 720 ]] || fail "height=$(setting height) after Apply"
    [[ "$(setting fullscreen)" == 0 ]] || fail "fullscreen=$(setting fullscreen) after Apply"
    [[ "$(setting disable_in_background)" == 0 ]] ||
        fail "disable_in_background=$(setting disable_in_background) after Apply"
    wait_for_window_size "$WID" 1280x720 || fail "the window is $WINDOW_SIZE after Apply"
    wait_for_frames 3
}

rm -f "$LOG"
start_game "$GAME"
wait_for_game_window
reach_main_menu

open_game_options
sound_options_escape
graphics_options_apply

end_after_sigterm
echo "menu_options: ok"
