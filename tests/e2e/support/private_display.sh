# Sourced by the e2e scripts. ctest runs them in parallel with each other and with the GL tests: on one shared X
# server, `xdotool search` could find another game's window and a new window could take the keyboard focus. Each
# script therefore starts an X server of its own; Xvfb picks a free display number and reports it.
# Sets DISPLAY and PRIVATE_XVFB_PID; call stop_private_display from the script's cleanup.
start_private_display() {
    local number_file
    number_file=$(mktemp /tmp/murkhollow-e2e-display-XXXXXX)
    Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    PRIVATE_XVFB_PID=$!
    for _ in $(seq 100); do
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

stop_private_display() {
    if [[ -n "${PRIVATE_XVFB_PID:-}" ]]; then
        kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
        wait "$PRIVATE_XVFB_PID" 2>/dev/null || true
        PRIVATE_XVFB_PID=""
    fi
}
