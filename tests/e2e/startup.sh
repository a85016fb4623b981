#!/usr/bin/env bash
# Starts the real game under an X server of its own, waits for its window, checks that it is a
# 1280x720 window titled "Murkhollow (Mkh 3.0.8)" showing frames black around the middle, asks it to close the way a window
# manager's close button does, and checks the exit status and the HTML log.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

source "$(dirname "${BASH_SOURCE[0]}")/support/game_session.sh"
start_game_session startup

start_game "$GAME"

if ! find_game_window; then
    echo "FAIL: no window titled Murkhollow appeared" >&2
    exit 1
fi

fail=0
check() {
    if [[ "$2" != "$3" ]]; then
        echo "FAIL: $1: expected '$3', got '$2'" >&2
        fail=1
    fi
}

check "window title" "$(xdotool getwindowname "$WID")" "Murkhollow (Mkh 3.0.8)"
# The window is made at 800x600 and resized right after; a slow (sanitized) build may be caught in between.
wait_for_window_size "$WID" 1280x720 || true
check "window size" "$WINDOW_SIZE" "1280x720"

# Let a few frames go by, then look at what the player sees: the splash picture or the press-start prompt in the
# middle, black above and below it.
wait_for_frames 3
if game_ended; then
    echo "FAIL: the game ended on its own" >&2
    exit 1
fi
import -window root "$WORK/shot.png"
check "brightest pixel above the middle" "$(convert "$WORK/shot.png" -crop 1280x200+0+0 -format '%[fx:maxima]' info:)" "0"
check "brightest pixel below the middle" "$(convert "$WORK/shot.png" -crop 1280x200+0+520 -format '%[fx:maxima]' info:)" "0"

# The close button of a window manager sends WM_DELETE_WINDOW; without a window manager we send it ourselves.
if ! close_game "$WID"; then
    echo "FAIL: the game did not end within $(scaled_seconds 60) s of the close request" >&2
    exit 1
fi
status=$GAME_STATUS
check "exit status" "$status" "0"

LOG="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"
if [[ ! -f "$LOG" ]]; then
    echo "FAIL: no log at $LOG" >&2
    exit 1
fi
# One message per line after the header: "<font ...>HH:MM:SS - text</font><br />".
sed -n 's/^.*[0-9][0-9]:[0-9][0-9]:[0-9][0-9] - \(.*\)<\/font><br \/>$/\1/p' "$LOG" > "$WORK/lines.txt"

expected=(
    "Initializing Orvane v2.00"
    "Operative System: Linux"
    "Initialized Screen Manager"
    "Initialized ResourceManager"
    "Initialized AnimationManager"
    "Initialized GFX"
    "Initialized SpriteBatch"
    "Initialized Input"
    "Initialized Sound"
    "Initialized ScriptManager"
    "Initialized User Services"
    "Initialized Console"
    "Set Virtual Resolution: (1280x720) "
    "Set Resolution: (1280x720) (Window) "
    "Entering Screen: SplashScreen"
    "Initiating Screen: SplashScreen"
    "Shutting down ScreenManager"
    "Shutting down SoundManager"
    "Shutting down Input"
    "Shutting down User Services"
    "Shutting down LineManager"
    "Shutting down SpriteBatch"
    "Shutting down PrimitiveBatch"
    "Shutting down AnimationManager"
    "Shutting down ResourceManager"
    "Shutting down GFX"
    "Shutting down Console"
    "Shutting down Application"
    "Shutting down OS"
)
line=0
total=$(wc -l < "$WORK/lines.txt")
for wanted in "${expected[@]}"; do
    found=0
    while (( line < total )); do
        line=$((line + 1))
        if [[ "$(sed -n "${line}p" "$WORK/lines.txt")" == "$wanted" ]]; then
            found=1
            break
        fi
    done
    if (( !found )); then
        echo "FAIL: log line missing or out of order: '$wanted'" >&2
        fail=1
        break
    fi
done
grep -q 'color="#d06c00">[0-9:]* - Operative System: Linux<' "$LOG" || { echo "FAIL: OS line not a heading" >&2; fail=1; }
check "last log line" "$(tail -n 1 "$WORK/lines.txt")" "Shutting down OS"
errors=$(grep 'color="#FF0000"' "$LOG" || true)
if [[ -n "$errors" ]]; then
    echo "FAIL: the log holds errors:" >&2
    echo "$errors" >&2
    fail=1
fi

if (( fail )); then
    echo "--- log ---" >&2
    cat "$WORK/lines.txt" >&2
    exit 1
fi
echo "startup: ok"
