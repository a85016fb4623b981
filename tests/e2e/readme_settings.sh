#!/usr/bin/env bash
# The README's window recipe gives a game with sound. The game starts three times, each on the config.ini the README
# tells a new player to write (its [Global] line and three lines, read from README.md itself), the second with the
# volumes written as 0 and the third with the default volumes written out. Each time Options and Sound are opened
# on the main menu and the sliders' part of the page is grabbed, and Escape writes the settings back. The README's
# file must show the sliders as the written defaults do, unlike the muted ones, and be written back with fx_vol=0.8
# and music_vol=0.4; a written 0 stays 0. SIGTERM ends each start with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/support/screen_checks.sh"
start_game_session readme_settings
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
SETTINGS="$USER_FOLDER/config.ini"
cd "$SOURCE"

# The first ini block of the README: the window recipe.
RECIPE=$(awk '/^```ini$/ { inside = 1; next } inside && /^```$/ { exit } inside { print }' README.md)
echo "the README's config.ini:"
echo "$RECIPE"
[[ $(grep -c '=' <<<"$RECIPE") == 3 ]] || fail "the README's window recipe is not three settings"

# setting <key>: the value config.ini holds for the key, without its ";".
setting() {
    sed -n "s/^$1=\([^;]*\);\?\$/\1/p" "$SETTINGS" | tail -n 1
}

# sound_page <name> [extra lines...]: starts the game on the recipe (and the extra lines), opens Options and Sound
# on the main menu, grabs the screen as <name>, and leaves the page with Escape, which writes config.ini.
# Main menu without a save: Options is the third row; its page opens on Back, and Sound is two rows below.
sound_page() {
    local name=$1
    shift
    {
        echo "$RECIPE"
        printf '%s\n' "$@"
    } > "$SETTINGS"
    rm -f "$LOG"
    start_game "$GAME"
    wait_for_game_window
    wait_for "press-start screen" 120 entered PressStartScreenName
    press_key Return
    wait_for "main menu" 60 entered MainScreen
    xdotool mousemove --window "$WID" 1270 710
    open_options_page 2
    grab "$name" 10
    rm -f "$SETTINGS"
    hold_key Escape
    wait_for "config.ini written back" 10 test -s "$SETTINGS"
    wait_for_frames 5
    echo "$name: written back with fx_vol=$(setting fx_vol) music_vol=$(setting music_vol)" \
        "play_sounds=$(setting play_sounds)"
    end_after_sigterm
}

# sliders_difference <a> <b>: the mean difference (0 to 1000) of the two grabs over the sliders' rows of the page,
# which stands in the middle of the 1280 x 720 window: the music slider 10 px, the effects slider 70 px below its
# centre, each from 40 px left of it.
sliders_difference() {
    convert "$WORK/$1.png" "$WORK/$2.png" -crop 420x110+540+350 +repage -compose difference -composite \
        -colorspace gray -format '%[fx:int(1000*mean)]' info:
}

sound_page readme
[[ "$(setting fx_vol)" == 0.8 ]] || fail "the README's file was written back with fx_vol=$(setting fx_vol)"
[[ "$(setting music_vol)" == 0.4 ]] || fail "the README's file was written back with music_vol=$(setting music_vol)"
[[ "$(setting play_sounds)" == 1 ]] || fail "the README's file was written back with play_sounds=$(setting play_sounds)"
grep -qx 'fx_vol=0.8;' "$SETTINGS" || fail "no line fx_vol=0.8; in the file written back"
grep -qx 'music_vol=0.4;' "$SETTINGS" || fail "no line music_vol=0.4; in the file written back"

sound_page muted "fx_vol=0;" "music_vol=0;"
[[ "$(setting fx_vol)" == 0.0 ]] || fail "a written fx_vol=0 came back as $(setting fx_vol)"
[[ "$(setting music_vol)" == 0.0 ]] || fail "a written music_vol=0 came back as $(setting music_vol)"

sound_page defaults "fx_vol=0.8;" "music_vol=0.4;"

same=$(sliders_difference readme defaults)
muted=$(sliders_difference readme muted)
echo "sliders: $same apart from the written defaults, $muted apart from the muted ones (of 1000)"
((muted > 0)) || fail "the muted sliders look like the README's"
((same * 4 < muted)) || fail "the README's sliders are not those of the default volumes ($same, muted $muted)"
echo "readme_settings: ok"
