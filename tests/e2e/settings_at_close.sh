#!/usr/bin/env bash
# The sound settings survive the game closing on the main menu's Sound page, in the real game with the settings
# of game_session.sh (1280x720) and music_vol=0.5 in config.ini. Two starts: each goes to Options, Sound (Down,
# Down, Enter twice over), drags the music knob (the slider's 200-pixel bar starts 40 pixels left of the window's
# centre, 10 below it) to a new place and ends the game on that page, the first by the window manager's close
# (WM_DELETE_WINDOW), the second by SIGTERM. Each ends with status 0 and config.ini then holds the new volume:
# 0.8, then 0.2, within 0.03.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session settings_at_close
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SETTINGS="$USER_FOLDER/config.ini"
echo "shown_tutorials=1;" >> "$SETTINGS"
echo "music_vol=0.5;" >> "$SETTINGS"
cd "$SOURCE"

BAR_X=600
BAR_Y=370

# setting <key>: the value config.ini holds for the key, without the semicolon.
setting() {
    sed -n "s/^$1=\\([^;]*\\);*\$/\\1/p" "$SETTINGS" | tail -n 1
}

# open_sound_page: from the press-start screen to the main menu's Sound page.
open_sound_page() {
    reach_main_menu
    open_options_page 2
}

# drag_music <from volume> <to volume>: the knob, held with the left button, from one volume's place to another's.
drag_music() {
    local from=$((BAR_X + $1 * 2)) to=$((BAR_X + $2 * 2))
    xdotool mousemove --window "$WID" "$from" "$BAR_Y"
    wait_for_frames 3
    xdotool mousedown --window "$WID" 1
    wait_for_frames 3
    local x
    for x in $(seq "$from" $(((to - from) / 6)) "$to"); do
        xdotool mousemove --window "$WID" "$x" "$BAR_Y"
        wait_for_frames 2
    done
    xdotool mousemove --window "$WID" "$to" "$BAR_Y"
    wait_for_frames 3
    xdotool mouseup --window "$WID" 1
    wait_for_frames 3
}

# near <value> <wanted>: whether the value lies within 0.03 of the wanted one.
near() {
    "$PYTHON" -c 'import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) <= 0.03 else 1)' "$1" "$2"
}

# The window manager's close.
start_game "$GAME"
wait_for_game_window
open_sound_page
drag_music 50 80
[[ "$(setting music_vol)" == "0.5" ]] || fail "config.ini changed before the close: music_vol=$(setting music_vol)"
close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after the close request"
echo "after the window's close on page Sound: music_vol=$(setting music_vol)"
near "$(setting music_vol)" 0.8 || fail "config.ini holds music_vol=$(setting music_vol), not 0.8"

# SIGTERM.
rm -f "$LOG"
start_game "$GAME"
wait_for_game_window
open_sound_page
drag_music 80 20
end_after_sigterm
echo "after SIGTERM on page Sound: music_vol=$(setting music_vol)"
near "$(setting music_vol)" 0.2 || fail "config.ini holds music_vol=$(setting music_vol), not 0.2"
echo "settings_at_close: ok"
