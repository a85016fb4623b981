#!/usr/bin/env bash
# The main menu's option windows in the real game, under Xvfb with the seeded config.ini (1280 x 720,
# fullscreen=0, disable_in_background=0). Options and Game show the in-game options panel and Escape returns to
# the options rows; Options, Sound and Escape leave config.ini holding music_vol and fx_vol (the seeded file has
# neither); Options, Graphics shows the resolution text between the arrows, and a click on Apply keeps the
# 1280 x 720 window and writes width=1280, height=720, fullscreen=0 and disable_in_background=0 anew. SIGTERM then
# ends the game with status 0. Keys are held (keydown, 300 ms, keyup); screens are followed through the log's
# "Entering Screen: <name>" lines.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session menu_options
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
CONFIG="$USER_FOLDER/config.ini"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=1;" >> "$CONFIG"
SHOTS_TAKEN=0

# shot: takes the next screenshot with F10, waits for it on disk and sets SHOT to its file.
shot() {
    press_key F10
    SHOTS_TAKEN=$((SHOTS_TAKEN + 1))
    wait_for "screenshot $SHOTS_TAKEN" 30 test "$(grep -c 'Saved snapshot at' "$LOG")" -ge "$SHOTS_TAKEN"
    SHOT="$SHOTS/screenshots$((SHOTS_TAKEN - 1)).tga"
}

# bright_pixels <file> <x> <y> <width> <height>: the count of light pixels (every channel above 180) in that
# rectangle of the 1280x720 screenshot.
bright_pixels() {
    convert "$1" -auto-orient -crop "$4x$5+$2+$3" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data) - 2, 3) if min(data[i], data[i + 1], data[i + 2]) > 180))
'
}

# hold_key <key>: key down, 300 ms, key up.
hold_key() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
}

# setting <key>: the value config.ini holds for the key, without its ";".
setting() {
    sed -n "s/^$1=\([^;]*\);\?\$/\1/p" "$CONFIG" | tail -n 1
}

# The option windows stand in the middle of the 1280 x 720 window, the options rows down its centre line.
CENTRE_X=640
CENTRE_Y=360

# Main menu without a save: Options is the third row. The options page opens on Back; Game is the row below it.
open_game_options() {
    hold_key Down
    hold_key Down
    hold_key Return
    sleep 0.5
    shot
    OPTIONS_SHOT=$SHOT
    hold_key Down
    hold_key Return
    sleep 0.5
    shot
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
    sleep 0.5
    grep -q '^music_vol=' "$CONFIG" && fail "config.ini held music_vol before page Sound"
    hold_key Down
    hold_key Return
    sleep 0.5
    shot
    SOUND_SHOT=$SHOT
    hold_key Escape
    wait_for "music_vol in config.ini" 10 grep -q '^music_vol=' "$CONFIG"
    grep -q '^fx_vol=' "$CONFIG" || fail "config.ini has no fx_vol after page Sound"
    echo "after page Sound: music_vol=$(setting music_vol) fx_vol=$(setting fx_vol)"
}

# Down from Sound is Graphics. The resolution text stands between the arrows, above the middle of the panel.
graphics_options_apply() {
    hold_key Down
    hold_key Return
    sleep 0.5
    shot
    local text_band
    text_band=$(bright_pixels "$SHOT" $((CENTRE_X - 90)) $((CENTRE_Y - 95)) 180 40)
    echo "light pixels of the resolution text: $text_band"
    ((text_band > 30)) || fail "no resolution text between the arrows"
    cmp -s "$SOUND_SHOT" "$SHOT" && fail "page Graphics looks like page Sound"

    # Apply writes the whole file anew.
    rm -f "$CONFIG"
    xdotool mousemove --window "$WID" $CENTRE_X $((CENTRE_Y + 115))
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    wait_for "config.ini after Apply" 10 test -s "$CONFIG"
    sleep 0.5
    [[ "$(setting width)" == 1280 ]] || fail "width=$(setting width) after Apply"
    [[ "$(setting height)" == 720 ]] || fail "height=$(setting height) after Apply"
    [[ "$(setting fullscreen)" == 0 ]] || fail "fullscreen=$(setting fullscreen) after Apply"
    [[ "$(setting disable_in_background)" == 0 ]] ||
        fail "disable_in_background=$(setting disable_in_background) after Apply"
    wait_for_window_size "$WID" 1280x720 || fail "the window is $WINDOW_SIZE after Apply"
    wait_for_frames 3
}

cd "$SOURCE"
start_game "$GAME"
wait_for_game_window
wait_for "press-start screen" 60 entered PressStartScreenName
press_key Return
wait_for "main menu" 30 entered MainScreen
sleep 0.5

open_game_options
sound_options_escape
graphics_options_apply

end_after_sigterm
echo "menu_options: ok"
