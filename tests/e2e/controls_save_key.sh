#!/usr/bin/env bash
# The key-binding window refuses F5, the fixed save key, in the real game with the settings of game_session.sh
# (1280x720). On "MainScreen" Down, Down, Enter open Options and Down four times and Enter the key-binding window
# (centred; its first row "UP" at (455, 210), its key name 200 pixels to the right; Apply at (730, 520)). A click on
# "UP" makes it wait ("Press key", yellow); F5 then leaves it waiting and shows why in red in place of the key name.
# L binds it; a second wait refused F5 the same way, and Apply writes key_0=76 (L) to config.ini and no key 116
# (F5) at all. SIGTERM ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session controls_save_key
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SETTINGS="$USER_FOLDER/config.ini"
KEEP=${3:-}
echo "shown_tutorials=1;" >> "$SETTINGS"
cd "$SOURCE"

FIRST_ROW=(460 210)
KEY_NAME=(650 196 220 28)
APPLY=(730 520)

# red_pixels <file>: the pixels of the first row's key name that are plainly red.
red_pixels() {
    convert "$1" -crop "${KEY_NAME[2]}x${KEY_NAME[3]}+${KEY_NAME[0]}+${KEY_NAME[1]}" +repage -depth 8 rgb:- |
        "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data) - 2, 3) if data[i] > 180 and data[i + 1] < 80 and data[i + 2] < 80))
'
}

# grab <name>: the screen as the X server shows it, in SHOT. Not the game's F10 screenshot: a waiting row would
# take F10 as its key.
grab() {
    wait_for_frames 3
    SHOT="$WORK/$1.png"
    import -window root "$SHOT"
    [[ -z "$KEEP" ]] || cp "$SHOT" "$KEEP/"
}

# away: the pointer off every row, so that no row is lit by hovering.
away() {
    xdotool mousemove --window "$WID" 1200 700
    wait_for_frames 3
}

start_game "$GAME"
wait_for_game_window
reach_main_menu
open_options_page 4

click_at "${FIRST_ROW[@]}"
away
grab waiting
waiting=$(red_pixels "$SHOT")
hold_key F5
grab refused
refused=$(red_pixels "$SHOT")
echo "red pixels where UP's key is named: $waiting while it waits, $refused after F5"
((waiting < 20)) || fail "the waiting row is red before F5 ($waiting pixels)"
((refused > 60)) || fail "F5 was not refused with a reason in red ($refused pixels)"

hold_key l
click_at "${FIRST_ROW[@]}"
away
hold_key F5
click_at "${APPLY[@]}"
wait_for "key_0 in config.ini" 10 grep -q '^key_0=' "$SETTINGS"
grep -q '^key_0=76;' "$SETTINGS" || fail "config.ini holds $(grep '^key_0=' "$SETTINGS"), not key_0=76"
grep -q '^key_[0-9]*=116;' "$SETTINGS" && fail "config.ini binds F5: $(grep '=116;' "$SETTINGS")"

end_after_sigterm
echo "controls_save_key: ok"
