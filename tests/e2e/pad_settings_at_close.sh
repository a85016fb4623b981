#!/usr/bin/env bash
# A pad binding made in the controller window survives the game closing on that window, in the real game with the
# settings of game_session.sh (1280x720) and a virtual game controller preloaded into it (support/virtual_pad.c,
# built here with the C compiler; the script is skipped with status 77 without one). Two starts: each starts with
# A on the pad (the game then plays with the pad), goes to Options, Controller (d-pad down twice, A, d-pad down
# four times, A), moves to "WEAPON ATTACK" (d-pad down twice), presses A and then X, which binds X to it, and ends
# the game in the window, the first by the window manager's close (WM_DELETE_WINDOW), the second by SIGTERM. Each
# ends with status 0 and config.ini then binds WEAPON ATTACK (action 13) to X (12): gamepad_13=12.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session pad_settings_at_close
tutorial_seen
cd "$SOURCE"
build_virtual_pad

# bind_in_controller_window: from the press-start screen to the controller window, where X is bound to WEAPON ATTACK.
bind_in_controller_window() {
    wait_for "press-start screen" 120 entered PressStartScreenName
    sleep 0.5
    tap a
    wait_for "main menu" 60 entered MainScreen
    # The pad manager ignores pads for 300 ms after a screen switch.
    sleep 0.6
    wait_for_frames 5
    tap dpdown
    tap dpdown
    tap a
    sleep 0.3
    for _ in 1 2 3 4; do tap dpdown; done
    tap a
    sleep 0.6
    wait_for_frames 5
    tap dpdown
    tap dpdown
    tap a
    tap x
    wait_for_frames 5
}

start_game_with_pad
wait_for_game_window
bind_in_controller_window
grep -q '^gamepad_13=12;' "$SETTINGS" && fail "config.ini held the binding before the close"
close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after the close request"
grep -q '^gamepad_13=12;' "$SETTINGS" ||
    fail "config.ini does not bind WEAPON ATTACK to X after the window's close: $(grep '^gamepad_13=' "$SETTINGS" || echo none)"
echo "after the window's close in the controller window: $(grep '^gamepad_13=' "$SETTINGS")"

# SIGTERM: back to the defaults first, so that the binding is made again.
sed -i '/^gamepad_/d' "$SETTINGS"
rm -f "$LOG"
start_game_with_pad
wait_for_game_window
bind_in_controller_window
end_after_sigterm
grep -q '^gamepad_13=12;' "$SETTINGS" ||
    fail "config.ini does not bind WEAPON ATTACK to X after SIGTERM: $(grep '^gamepad_13=' "$SETTINGS" || echo none)"
echo "after SIGTERM in the controller window: $(grep '^gamepad_13=' "$SETTINGS")"
echo "pad_settings_at_close: ok"
