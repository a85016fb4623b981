#!/usr/bin/env bash
# One key press, one action, in the real game: C in the pause menu saves and resumes play, and the same press does
# not then reach the floor as the ranged attack. The ranged attack without a target says "No Target Selected" in red
# across the middle of the screen for four seconds; the script first presses C while playing to see that red text
# appear (so the check can see it at all), waits for it to go, then pauses with Escape and presses C: the save is
# written again, play resumes, and no red text appears. SIGTERM then ends the game with status 0. E2E_SHOTS names a
# folder to keep the screenshots in.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session pause_keys
tutorial_seen
cd "$SOURCE"

# The alerts' line: centred, its top at 21 % of the 720 rows.
ALERT_STRIP=700x60+290+135

# red <name>: how many pixels of the alerts' line have the red of a bad alert.
red() {
    convert "$WORK/$1.png" -crop "$ALERT_STRIP" +repage -depth 8 rgb:- | "$PYTHON" -c '
import sys
data = sys.stdin.buffer.read()
print(sum(1 for i in range(0, len(data), 3) if data[i] >= 180 and data[i + 1] <= 80 and data[i + 2] <= 80))
'
}

# A command of its own, so that wait_for takes a new screenshot at each poll.
red_gone() {
    grab_kept waiting
    (($(red waiting) <= $1 + 40))
}

enter_run_by_console
grab_kept playing
calm=$(red playing)

press_key c
grab_kept no_target
said=$(red no_target)
echo "red pixels on the alerts' line: $calm while playing, $said after C without a target"
((said > calm + 150)) || fail "C without a target showed no red alert ($calm, then $said): the check sees nothing"
wait_for "the alert to go" 30 red_gone "$calm"

before=$(saved_at)
press_key Escape
grab_kept paused
press_key c
wait_for "the save of Save and Continue" 60 saved_since "$before"
grab_kept resumed
after=$(red resumed)
echo "red pixels on the alerts' line after C in the pause menu: $after"
((after <= calm + 40)) || fail "C in the pause menu also reached the floor: a red alert shows ($calm, then $after)"

# Play resumed: C while playing is the ranged attack again.
press_key c
grab_kept attack_again
again=$(red attack_again)
((again > calm + 150)) || fail "after the pause menu C no longer reaches the floor ($calm, then $again)"

end_after_sigterm
echo "C in the pause menu saved and resumed play and did nothing more"
