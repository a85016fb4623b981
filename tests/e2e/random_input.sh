#!/usr/bin/env bash
# The real game under a stream of random input, as a careless player or a cat on the keyboard gives it: at least
# 180 s of keys (the arrows, Enter, Escape, Space, the twelve default bindings, R, C, E and F5), each held for
# 300 ms, and left and right clicks at random points of the window, all drawn from a seed. The game may do anything
# with them but crash, hang or report a sanitizer fault:
#   - the seed is printed first; SEED=<n> plays the same inputs again (the game's own chance and timing still differ
#     from run to run, so a fault found may need a few replays);
#   - when the game ends by its own Exit with status 0 it is started again with the same config.ini as at first
#     (the inputs may have changed it), its saves kept; any other status is a failure;
#   - every 20 s F10 asks for a screenshot, and the log must say "Saved snapshot at" within 15 s: a game that runs no
#     frame then hangs (a window that acts on any key may take an F10 for itself: it is pressed up to three times);
#   - the output must hold no "ERROR: AddressSanitizer" and no "runtime error:";
#   - at the end SIGTERM must end the game with status 0.
# A failure prints the seed and the last 50 inputs. RANDOM_INPUT_SECONDS sets the time of input (default 180).
# Meant for the sanitizer build; leak checks are off, since Mesa and D-Bus keep one-off allocations.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
GAME=$1
SOURCE=${2:-.}

if [[ -z "${SEED:-}" ]]; then
    SEED=$(((RANDOM << 15 | RANDOM) % 1000000000))
fi
[[ "$SEED" =~ ^[0-9]+$ ]] || { echo "FAIL: SEED must be a whole number, not '$SEED'" >&2; exit 1; }
SEED=$((10#$SEED))
echo "SEED=$SEED"
INPUT_SECONDS=${RANDOM_INPUT_SECONDS:-180}
SNAPSHOT_EVERY=20

SUPPORT=$(cd "$(dirname "${BASH_SOURCE[0]}")/support" && pwd)
source "$SUPPORT/game_session.sh"
start_game_session random_input
SNAPSHOT_WAIT=$(scaled_seconds 15)
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A report of undefined behaviour is only worth its stack.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"
SHOTS="$USER_FOLDER/screenshots"
echo "shown_tutorials=0;" >> "$USER_FOLDER/config.ini"
cp "$USER_FOLDER/config.ini" "$WORK/config.ini.first"
cd "$SOURCE"

# The inputs come from a generator of the script's own, so that a seed gives the same inputs with any bash.
RNG_STATE=$((SEED % 2147483648))
# draw <n>: sets DRAWN to a number from 0 to n - 1.
draw() {
    RNG_STATE=$(((RNG_STATE * 1103515245 + 12345) % 2147483648))
    DRAWN=$(((RNG_STATE >> 8) % $1))
}

# Every key once, and Enter, Space, the arrows and the moves more often: the menus and the run lie behind them,
# while Escape, which leads back towards the main menu and its Exit, comes least.
KEYS=(Up Down Left Right Return Escape space w s a d p i m q x c r e F5
    Return Return Return Up Down Left Right space w s a d)
WIDTH=1280
HEIGHT=720

INPUTS=()
INPUT_COUNT=0
RUNS=0
SNAPSHOTS=0
INPUT_TIME=0

report_script_state() {
    echo "=== random input: SEED=$SEED (replay with SEED=$SEED $0 ...) ===" >&2
    echo "$INPUT_COUNT inputs in $RUNS runs of the game, $SNAPSHOTS snapshots; the last 50 inputs:" >&2
    local first=$((${#INPUTS[@]} > 50 ? ${#INPUTS[@]} - 50 : 0))
    printf '  %s\n' "${INPUTS[@]:first}" >&2
}

# check_output <file>: fails on a sanitizer's report in a run's output, showing its start.
check_output() {
    if grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$1"; then
        echo "--- the sanitizer's report ---" >&2
        grep -m 1 -A 40 -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$1" >&2 || true
        fail "a sanitizer reported a fault (SEED=$SEED)"
    fi
}

start_run() {
    RUNS=$((RUNS + 1))
    cp "$WORK/config.ini.first" "$USER_FOLDER/config.ini"
    start_game "$GAME"
    wait_for_game_window
    RUN_STARTED=$SECONDS
    NEXT_SNAPSHOT=$((SECONDS + SNAPSHOT_EVERY))
}

# A run's output is kept apart before the next start writes over it; the screens it went through are told.
end_run() {
    INPUT_TIME=$((INPUT_TIME + SECONDS - RUN_STARTED))
    cp "$WORK/stdout.txt" "$WORK/stdout-run$RUNS.txt"
    echo "run $RUNS went through: $({ grep -o 'Entering Screen: [A-Za-z]*' "$LOG" 2>/dev/null || true; } |
        sed 's/Entering Screen: //' | tr '\n' ' ')"
    check_output "$WORK/stdout-run$RUNS.txt"
}

# after_lost_input: an input could not be given; the game ended, changed its window or hangs. Returns once a game
# runs again with a window to send input to. A sanitized game on a busy machine has taken a minute to end after its
# window went away.
after_lost_input() {
    local limit
    limit=$(scaled_seconds 120)
    local deadline=$((SECONDS + limit)) found=""
    while ((SECONDS < deadline)); do
        if game_ended; then
            end_run
            ((GAME_STATUS == 0)) || fail "the game ended with status $GAME_STATUS (SEED=$SEED)"
            echo "the game ended by itself with status 0 after input $INPUT_COUNT; starting it again"
            start_run
            return 0
        fi
        found=$(xdotool search --name '^Murkhollow' 2>/dev/null | head -1 || true)
        if [[ -n "$found" && "$found" != "$WID" ]]; then
            echo "the game has a new window $found"
            WID=$found
            return 0
        fi
        if [[ -n "$found" ]] && "$PYTHON" "$SUPPORT/drive_game.py" "$WID" frames 1 \
            2>>"$WORK/drive_game.log"; then
            # The window is there and draws again: the game was only slower than the frame wait once.
            return 0
        fi
        sleep 0.2
    done
    tail -n 5 "$WORK/drive_game.log" >&2 || true
    [[ -n "$found" ]] || fail "the game's window went away but the game did not end within $limit s (SEED=$SEED)"
    fail "the game runs but draws no frame in its window (SEED=$SEED)"
}

focus() {
    xdotool windowfocus "$WID" 2>/dev/null
}

# one_input: draws the next input and gives it; the draws do not depend on how the game answered.
one_input() {
    local kind input
    draw 100
    kind=$DRAWN
    if ((kind < 80)); then
        draw ${#KEYS[@]}
        input="key ${KEYS[DRAWN]}"
    else
        local button=1 x y
        ((kind < 92)) || button=3
        draw $WIDTH
        x=$DRAWN
        draw $HEIGHT
        y=$DRAWN
        input="button $button at $x,$y"
    fi
    INPUT_COUNT=$((INPUT_COUNT + 1))
    INPUTS+=("#$INPUT_COUNT run $RUNS, ${SECONDS}s: $input")
    local given=0
    if focus; then
        if [[ $input == key* ]]; then
            hold_key "${input#key }" && given=1
        else
            hold_button "$button" "$x" "$y" && given=1
        fi
    fi
    ((given)) || after_lost_input
}

screenshots_in_log() {
    { grep -o 'Saved snapshot at' "$LOG" 2>/dev/null || true; } | wc -l
}

# snapshot: F10, and a new "Saved snapshot at" in the log within 15 s (scaled) while the game runs. A window that
# acts on any key (an overlay any key dismisses, a page any key turns) takes the press of its frame for itself, F10
# too: while the game still draws, F10 is pressed again, three times in all, before the game is said to hang.
snapshot() {
    local before attempt deadline
    before=$(screenshots_in_log)
    for attempt in 1 2 3; do
        INPUTS+=("after #$INPUT_COUNT run $RUNS, ${SECONDS}s: F10 for a snapshot (try $attempt)")
        if ! focus || ! hold_key F10; then
            after_lost_input
            return
        fi
        deadline=$((SECONDS + SNAPSHOT_WAIT))
        until (($(screenshots_in_log) > before)); do
            if game_ended; then
                # Ended by an input just before: the next run is checked instead.
                after_lost_input
                return
            fi
            ((SECONDS < deadline)) || break
            sleep 0.1
        done
        if (($(screenshots_in_log) > before)); then
            SNAPSHOTS=$((SNAPSHOTS + 1))
            rm -f "$SHOTS"/screenshots*.tga
            return
        fi
        frames_drawn 2 || fail "no frame drawn and no \"Saved snapshot at\" within $SNAPSHOT_WAIT s of F10: the game hangs (SEED=$SEED)"
    done
    fail "no \"Saved snapshot at\" within $SNAPSHOT_WAIT s of each of three F10s: the game hangs (SEED=$SEED)"
}

start_run
while ((INPUT_TIME + SECONDS - RUN_STARTED < INPUT_SECONDS)); do
    one_input
    if ((SECONDS >= NEXT_SNAPSHOT)); then
        snapshot
        NEXT_SNAPSHOT=$((SECONDS + SNAPSHOT_EVERY))
    fi
done

end_after_sigterm
end_run
echo "PASS: $INPUT_COUNT random inputs over $INPUT_TIME s in $RUNS runs of the game, $SNAPSHOTS snapshots (SEED=$SEED)"
