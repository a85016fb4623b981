# Sourced by the e2e scripts: everything a run of the real game needs around it.
#
# start_game_session <name> makes a scratch folder WORK, an X server of the script's own, and a user folder with
# settings for a 1280x720 window that keeps running without the focus (no window manager gives it the focus
# here); it exports DISPLAY, XDG_DATA_HOME, SDL_VIDEODRIVER and ALSOFT_DRIVERS. On exit the game whose pid is in
# GAME_PID (if still running), the X server and WORK are cleaned up.
#
# Why a private X server: ctest runs the scripts in parallel with each other and with the GL tests. On one shared
# server `xdotool search` could find another game's window and a new window could take the keyboard focus.

GAME_PID=""
PRIVATE_XVFB_PID=""

start_private_display() {
    local number_file
    number_file=$(mktemp /tmp/murkhollow-e2e-display-XXXXXX)
    # Xvfb picks a free display number and writes it to the given descriptor.
    # E2E_SCREEN picks another screen size (width x height x depth) for scripts that need one.
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x720x24}" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    PRIVATE_XVFB_PID=$!
    for _ in $(seq 600); do
        [[ -s "$number_file" ]] && break
        sleep 0.05
    done
    local number
    number=$(head -n 1 "$number_file")
    rm -f "$number_file"
    if [[ -z "$number" ]]; then
        echo "could not start a private Xvfb" >&2
        return 1
    fi
    export DISPLAY=":$number"
    until xdotool getmouselocation >/dev/null 2>&1; do sleep 0.05; done
}

end_game_session() {
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    if [[ -n "$PRIVATE_XVFB_PID" ]]; then
        kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
        wait "$PRIVATE_XVFB_PID" 2>/dev/null || true
    fi
    [[ -n "${WORK:-}" ]] && rm -rf "$WORK"
}

start_game_session() {
    WORK=$(mktemp -d "/tmp/murkhollow-e2e-$1-XXXXXX")
    trap end_game_session EXIT
    start_private_display

    export XDG_DATA_HOME="$WORK/data"
    mkdir -p "$XDG_DATA_HOME/Murkhollow"
    cat > "$XDG_DATA_HOME/Murkhollow/config.ini" <<'INI'
[Global]
width=1280;
height=720;
fullscreen=0;
disable_in_background=0;
INI
    export SDL_VIDEODRIVER=x11
    export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
}

# find_game_window [seconds]: sets WID to the game's window, waiting up to the given time (default 120 s: a sanitizer build on a busy machine has taken over 90 s to open it); returns 1
# when none appeared, at once when the game in GAME_PID has ended, after telling on stderr what the game was doing.
# The search is repeated rather than left to `xdotool search --sync`, which gives up for good
# with BadWindow when a window goes away while it walks the tree (SDL makes and drops one while it starts).
find_game_window() {
    local deadline=$((SECONDS + ${1:-120}))
    WID=""
    while ((SECONDS < deadline)); do
        WID=$(xdotool search --name '^Murkhollow' 2>/dev/null | head -1 || true)
        [[ -n "$WID" ]] && return 0
        if [[ -n "$GAME_PID" ]] && ! kill -0 "$GAME_PID" 2>/dev/null; then
            local status=0
            wait "$GAME_PID" 2>/dev/null || status=$?
            echo "the game ended with status $status before its window appeared" >&2
            report_game_state
            return 1
        fi
        sleep 0.1
    done
    echo "no game window after ${1:-120} s" >&2
    report_game_state
    return 1
}

# What a failed wait leaves to go on: the game's threads and what they wait in, the windows the server knows and
# the end of the game's own log.
report_game_state() {
    if [[ -n "$GAME_PID" && -d /proc/$GAME_PID ]]; then
        echo "--- game threads (state, wait channel) ---" >&2
        for task in /proc/"$GAME_PID"/task/*; do
            echo "$(cut -d' ' -f2-3 "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null)" >&2
        done
    fi
    echo "--- windows ---" >&2
    xdotool search --name '.' getwindowname %@ 2>/dev/null | head -n 20 >&2 || true
    local log="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"
    if [[ -f "$log" ]]; then
        echo "--- end of the game's log ---" >&2
        { sed -e 's/<[^>]*>//g' "$log" | grep -v '^[[:space:]]*$' | tail -n 30 >&2; } || true
    fi
}

# wait_for_game_window [size]: sets WID to the game's window once it has the given size (default 1280x720) and
# gives it the keyboard focus; calls the script's fail function when no window appears.
wait_for_game_window() {
    local size=${1:-1280x720}
    find_game_window || fail "no window titled Murkhollow appeared"
    for _ in $(seq 600); do
        [[ "$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p')" == "$size" ]] && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$WID"
    sleep 0.5
}

# press_key <key>: the game reads input once per frame, and a key pressed and released within one frame is lost.
# A sanitizer build on a busy machine can take well over 100 ms a frame, so each key is held 300 ms (X's own key
# repeat starts only after 660 ms), with a gap after it so that the console's key delay has run out before the
# next one.
press_key() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
    sleep 0.15
}

# close_game <window id>: asks the game to close the way a window manager's close button does (no window manager
# runs here) and waits up to 60 s for it to end. Then GAME_STATUS holds its exit status and GAME_PID is cleared;
# returns 1 (the game left running) when it did not end.
close_game() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/close_window.py" "$1"
    for _ in $(seq 600); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && return 1
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}
