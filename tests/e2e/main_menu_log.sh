#!/usr/bin/env bash
# The main menu reads the save folder when it is entered, not over and over while it is shown, in the real game
# with the settings of game_session.sh (1280x720) and a damaged ghosts.sav (a ghost count of -1) in the user folder.
# From "Entering Screen: MainScreen" on, the log holds one "Refused ghosts file" line after ten seconds on the
# main menu (the profile's read as the menu is entered), not one per scan. SIGTERM ends the game with status 0.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session main_menu_log
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
printf '\377\377\377\377' > "$USER_FOLDER/ghosts.sav"
cd "$SOURCE"

# refusals_on_the_menu: the "Refused ghosts file" lines logged since the main menu was entered.
refusals_on_the_menu() {
    sed -n '/Entering Screen: MainScreen/,$p' "$LOG" | { grep -c 'Refused ghosts file' || true; }
}

start_game "$GAME"
wait_for_game_window
wait_for "press-start screen" 120 entered PressStartScreenName
grep -q 'Refused ghosts file' "$LOG" || fail "the damaged ghosts.sav was not refused at start-up"
press_key Return
wait_for "main menu" 60 entered MainScreen
wait_for_frames 5
started=$SECONDS
while ((SECONDS - started < 10)); do
    wait_for_frames 10
done
count=$(refusals_on_the_menu)
echo "refusals of ghosts.sav logged in $((SECONDS - started)) s on the main menu: $count"
((count == 1)) || fail "$count refusals of ghosts.sav on the main menu, not 1"

end_after_sigterm
echo "main_menu_log: ok"
