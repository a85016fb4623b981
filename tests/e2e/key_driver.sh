#!/usr/bin/env bash
# The scripts' key driver against a press the X server drops. While an SDL window has the focus, the server takes
# a press of a key it believes held for a repeat, and with key repeat off it delivers nothing: here F10 is held by
# another client, which takes one screenshot, and the driver's F10 must still take the second one (it lets the
# key go and presses it again) and say so, instead of reporting a press the game never saw.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session key_driver
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
cd "$SOURCE"

start_game "$GAME"
wait_for_game_window
wait_for "press-start screen" 60 entered PressStartScreenName
wait_for_frames 3

# Held by xdotool, another client: the game reads the press and saves the first screenshot.
xdotool keydown F10
wait_for "the first screenshot" 30 more_screenshots_than 0
driver_said=$("$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/support/drive_game.py" "$WID" keys F10 2>&1) ||
    fail "the driver could not type F10: $driver_said"
xdotool keyup F10
echo "key driver: $driver_said"
[[ "$driver_said" == *"dropped the press of F10"* ]] || fail "the driver did not notice the dropped press"
wait_for "the second screenshot" 30 more_screenshots_than 1
end_after_sigterm
echo "key_driver: ok"
