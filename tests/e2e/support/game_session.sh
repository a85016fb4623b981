# Sourced by the e2e scripts: everything a run of the real game needs around it.
#
# start_game_session <name> makes a scratch folder WORK, an X server of the script's own, and a user folder with
# settings for a 1280x720 window that keeps running without the focus (no window manager gives it the focus
# here); it exports DISPLAY, XDG_DATA_HOME, SDL_VIDEODRIVER and ALSOFT_DRIVERS, and names the game's files in the
# user folder: USER_FOLDER, SETTINGS (config.ini), LOG, SHOTS and SAVE (the first slot's save, the one a new run
# writes; a script that watches another sets SAVE itself). start_game starts the game (or any
# command that becomes it) once the X server answers. On exit the game whose pid is in GAME_PID (if still
# running), the X server and WORK are cleaned up; a script that exits with a failure first gets the game's exit
# status, the end of its output and of its log, and the end of the X server's own output printed on stderr.
#
# Why a private X server: ctest runs the scripts in parallel with each other and with the GL tests. On one shared
# server `xdotool search` could find another game's window and a new window could take the keyboard focus.

# Debian's Python, which the dependency script installs, starts in a tenth of a second; a version manager's shim
# ahead of it on PATH has taken two seconds a start on a busy machine, and the helpers below run once per key typed.
PYTHON=/usr/bin/python3
[[ -x "$PYTHON" ]] || PYTHON=python3

# Every wait below is a ceiling, not a pause: it ends as soon as its condition holds or the game has ended, so a
# higher ceiling only delays the report of a real failure. The seconds the scripts give are those of the plain build
# on a quiet machine; E2E_WAIT_SCALE stretches them for slower runs (CTest gives 2 to the plain build and 4 to the
# sanitizer build, which runs several times slower, both for machines busy with other work). A stretched wait stops
# at five minutes, which leaves a failing script time to report within CTest's limit.
E2E_WAIT_SCALE=${E2E_WAIT_SCALE:-1}
export E2E_WAIT_SCALE

# scaled_seconds <seconds>: the ceiling for a wait of that many seconds on a quiet machine.
scaled_seconds() {
    local seconds=$(($1 * E2E_WAIT_SCALE))
    local longest=$((($1 > 300) ? $1 : 300))
    echo $((seconds < longest ? seconds : longest))
}

GAME_PID=""
GAME_STATUS=""
PRIVATE_XVFB_PID=""
XVFB_LOG=""

# The X server is started with -noreset. Without it Xvfb resets itself each time its last client disconnects,
# which here is every xdotool call made while no game is connected (the window search polls ten times a second),
# and a client whose connection comes in during the reset is dropped: SDL then reports "x11 not available" and
# the game ends with status 1 through no fault of its own. A desktop's X server, which always has clients, never
# resets between two programs.
start_private_display() {
    XVFB_LOG="$WORK/xvfb.log"
    local number_file="$WORK/display-number"
    : > "$number_file"
    # Xvfb picks a free display number and writes it to the given descriptor once it accepts clients.
    # E2E_SCREEN picks another screen size (width x height x depth) for scripts that need one.
    Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x720x24}" -nolisten tcp 3>"$number_file" \
        >"$XVFB_LOG" 2>&1 &
    PRIVATE_XVFB_PID=$!
    local deadline=$((SECONDS + 60))
    until [[ -s "$number_file" ]]; do
        if ! kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null; then
            echo "Xvfb ended before it chose a display number" >&2
            return 1
        fi
        if ((SECONDS >= deadline)); then
            echo "Xvfb chose no display number within 60 s" >&2
            return 1
        fi
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$number_file")"
    check_display && switch_key_repeat_off && start_driver
}

# pause <seconds>: sleeps without starting a process. The scripts' waits poll ten times a second for minutes, and
# a sleep process a poll was a good share of their CPU: a read from a FIFO nobody writes times out instead.
PAUSE_FD=""
pause() {
    if [[ -z "$PAUSE_FD" ]]; then
        [[ -p "$WORK/pause" ]] || mkfifo "$WORK/pause"
        exec {PAUSE_FD}<>"$WORK/pause"
    fi
    read -r -t "$1" -u "$PAUSE_FD" _ || true
}

# The script's driver of keys, buttons and frames (drive_game.py serve): one for the whole script, keeping its X
# connection, since a start of Python for every key cost about as much CPU as the game drawing meanwhile. Commands
# go down one FIFO and answers come up another; the script holds its end of the first open for reading too, so a
# driver that has ended leaves an unread command behind instead of killing the script with SIGPIPE, and the
# answer's read then meets the end of the second.
DRIVER_PID=""
start_driver() {
    mkfifo "$WORK/driver.in" "$WORK/driver.out"
    "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/drive_game.py" serve <"$WORK/driver.in" >"$WORK/driver.out" \
        2>>"$WORK/drive_game.log" &
    DRIVER_PID=$!
    exec {DRIVER_IN}<>"$WORK/driver.in" {DRIVER_OUT}<"$WORK/driver.out"
}

# drive <action> [arguments...]: has the driver do the action in the game window WID (see drive_game.py); returns 0
# once done, 1 when it could not be done, after saying why on stderr, where the driver's notes go too.
drive() {
    local answer
    printf '%s %s\n' "${WID:-0}" "$*" >&"$DRIVER_IN"
    while read -r answer <&"$DRIVER_OUT"; do
        case $answer in
            "note "*) echo "drive_game: ${answer#note }" >&2 ;;
            ok) return 0 ;;
            *)
                echo "drive_game: ${answer#fail }" >&2
                return 1
                ;;
        esac
    done
    echo "drive_game: the driver has ended (see $WORK/drive_game.log)" >&2
    return 1
}

# switch_key_repeat_off: the private X server repeats a key held past its repeat delay, and on a busy machine a
# 300 ms hold can outlast it, or a screen that loads while the key is down can stall past it: the repeat would reach
# the game as a second press. A player's 300 ms press is one press, and the game reads held keys from their state,
# so the scripts' server never repeats.
switch_key_repeat_off() {
    "$PYTHON" -c '
import ctypes
x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XAutoRepeatOff.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x11.XOpenDisplay(None)
if not display:
    raise SystemExit("cannot open the display to switch key repeat off")
x11.XAutoRepeatOff(display)
x11.XCloseDisplay(display)
'
}

# check_display: returns 0 once the X server runs and a client can connect to it (within a minute), else 1 after
# saying which of the two failed. Refused connections before the first accepted one are told too, since the
# game's own connection could meet the same.
check_display() {
    local limit
    limit=$(scaled_seconds 60)
    local deadline=$((SECONDS + limit)) refused=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        if ! kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null; then
            echo "the X server of display $DISPLAY has ended" >&2
            return 1
        fi
        if ((SECONDS >= deadline)); then
            echo "the X server of display $DISPLAY accepted no client within $limit s" >&2
            return 1
        fi
        refused=$((refused + 1))
        sleep 0.05
    done
    if ((refused > 0)); then
        echo "note: the X server of display $DISPLAY refused $refused connections before it accepted one" >&2
    fi
    return 0
}

# start_game <command> [arguments...]: checks that the X server is up and answers, then starts the command in
# the background with its output in $WORK/stdout.txt, and sets GAME_PID. A server that is not up ends the script
# at once: the game would only fail to open its window for a reason of the harness.
start_game() {
    if ! check_display; then
        echo "FAIL: the X server was not ready for the game" >&2
        exit 1
    fi
    GAME_STATUS=""
    "$@" > "$WORK/stdout.txt" 2>&1 &
    GAME_PID=$!
}

# game_ended: returns 0 when the game in GAME_PID has ended, after setting GAME_STATUS to its exit status and
# clearing GAME_PID; returns 1 while it runs.
game_ended() {
    [[ -n "$GAME_PID" ]] || return 0
    kill -0 "$GAME_PID" 2>/dev/null && return 1
    GAME_STATUS=0
    wait "$GAME_PID" 2>/dev/null || GAME_STATUS=$?
    GAME_PID=""
    return 0
}

# The end of a text file on stderr under a heading, or a line saying it is missing.
print_tail() {
    local heading=$1 file=$2 lines=$3
    if [[ -s "$file" ]]; then
        echo "--- $heading (last $lines lines) ---" >&2
        tail -n "$lines" "$file" >&2 || true
    else
        echo "--- $heading: empty or missing ---" >&2
    fi
}

# What a failed script leaves to go on: how the game ended, the end of its output and of its log, and the X
# server's state and the end of its output.
report_failure() {
    echo "=== state of the run at the failure ===" >&2
    if [[ -n "$GAME_PID" ]] && ! game_ended; then
        echo "the game (pid $GAME_PID) is still running" >&2
        report_game_state
    elif [[ -n "$GAME_STATUS" ]]; then
        echo "the game ended with status $GAME_STATUS" >&2
    else
        echo "no game was started" >&2
    fi
    print_tail "the game's output" "$WORK/stdout.txt" 40
    [[ -s "$WORK/drive_game.log" ]] && print_tail "what the key and button driver said" "$WORK/drive_game.log" 20
    local log="${XDG_DATA_HOME:-}/Murkhollow/logs/orvane_log.html"
    if [[ -f "$log" ]]; then
        echo "--- end of the game's log (last 30 lines) ---" >&2
        { sed -e 's/<[^>]*>//g' "$log" | grep -v '^[[:space:]]*$' | tail -n 30 >&2; } || true
    fi
    if [[ -z "$PRIVATE_XVFB_PID" ]]; then
        echo "no X server was started" >&2
        return
    fi
    if kill -0 "$PRIVATE_XVFB_PID" 2>/dev/null; then
        local answers="accepts a client"
        xdotool getmouselocation >/dev/null 2>&1 || answers="accepts NO client"
        echo "the X server of display ${DISPLAY:-?} (pid $PRIVATE_XVFB_PID) is running and $answers" >&2
    else
        local status=0
        wait "$PRIVATE_XVFB_PID" 2>/dev/null || status=$?
        echo "the X server of display ${DISPLAY:-?} (pid $PRIVATE_XVFB_PID) has ended with status $status" >&2
        PRIVATE_XVFB_PID=""
    fi
    # Left out: the two lines Xvfb writes for each display number it found taken while it looked for a free one.
    grep -v -e 'SocketCreateListener() failed$' -e 'server already running$' "$XVFB_LOG" > "$WORK/xvfb-tail.log" || true
    print_tail "the X server's output" "$WORK/xvfb-tail.log" 20
}

# keep_failed_files: with E2E_KEEP_FAILED naming a folder, a failed script's screenshots (its grabs, the game's own
# and the screen at the failure) and the game's whole log are copied into a folder of their own there before the
# work folder goes.
keep_failed_files() {
    [[ -n "${E2E_KEEP_FAILED:-}" ]] || return 0
    local kept
    mkdir -p "$E2E_KEEP_FAILED" && kept=$(mktemp -d "$E2E_KEEP_FAILED/$(basename "$WORK")-XXXX") || return 0
    # Under their paths in the work folder, and without the copies of the game's content some scripts lay there:
    # a screenshot may share its name with a picture of the content.
    (cd "$WORK" && find . -name GameResources -prune -o -type f \( -name '*.png' -o -name '*.tga' -o \
        -name orvane_log.html \) -print0 | xargs -0 -r cp --parents -t "$kept/") 2>/dev/null || true
    echo "the screenshots and the game's log are kept in $kept" >&2
}

# A script that defines report_script_state has it called first at a failure, for what only it knows (the inputs
# it sent, its seed).
end_game_session() {
    local script_status=$?
    if ((script_status != 0)) && declare -F report_script_state >/dev/null; then
        report_script_state || true
    fi
    if ((script_status != 0)) && [[ -n "${WORK:-}" ]]; then
        report_failure
        keep_failed_files
    fi
    if [[ -n "$GAME_PID" ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        # SIGTERM, then SIGKILL if it is still there after a minute: a game that hangs while it ends must not hold
        # the script until CTest's limit.
        kill -TERM "$GAME_PID" 2>/dev/null || true
        kill -CONT "$GAME_PID" 2>/dev/null || true
        local deadline=$((SECONDS + 60))
        until game_ended || ((SECONDS >= deadline)); do
            pause 0.1
        done
        if [[ -n "$GAME_PID" ]]; then
            echo "the game did not end within 60 s of SIGTERM; killed" >&2
            kill -KILL "$GAME_PID" 2>/dev/null || true
            wait "$GAME_PID" 2>/dev/null || true
        fi
    fi
    if [[ -n "$DRIVER_PID" ]]; then
        kill "$DRIVER_PID" 2>/dev/null || true
        wait "$DRIVER_PID" 2>/dev/null || true
    fi
    if [[ -n "$PRIVATE_XVFB_PID" ]]; then
        kill "$PRIVATE_XVFB_PID" 2>/dev/null || true
        wait "$PRIVATE_XVFB_PID" 2>/dev/null || true
    fi
    [[ -n "${WORK:-}" ]] && rm -rf "$WORK"
    return "$script_status"
}

start_game_session() {
    WORK=$(mktemp -d "/tmp/murkhollow-e2e-$1-XXXXXX")
    trap end_game_session EXIT
    if ! start_private_display; then
        echo "FAIL: no private X server could be started" >&2
        exit 1
    fi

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
    USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
    SETTINGS="$USER_FOLDER/config.ini"
    LOG="$USER_FOLDER/logs/orvane_log.html"
    SHOTS="$USER_FOLDER/screenshots"
    SAVE="$USER_FOLDER/savefile_01.save"
}

# tutorial_seen: the settings say the tutorial was shown, so that entering a run does not start it.
tutorial_seen() {
    echo "shown_tutorials=1;" >> "$SETTINGS"
}

# enter_run_by_console [arguments...]: starts the game with "-console" (and the arguments), enters a new run with
# "screen goto 2", waits for the run's save and its log line, and closes the console, whose panel then slides away.
enter_run_by_console() {
    start_game "$GAME" -console "$@"
    wait_for_game_window
    goto_game_by_console
    wait_for "the in-game screen" 120 entered GameScreen
    wait_for "the run's save" 120 test -s "$SAVE"
    wait_for "the log line of the run's save" 30 more_saves_than 0
    close_console
}

# close_console: the backquote closes the developer console, and its panel slides away (wait_for_slide).
close_console() {
    press_key grave
    wait_for_slide
}

# wait_for_slide: returns once a window that the key just read opened or closed has slid into place. The windows
# slide over 250 ms (the console's panel over 200 ms) of the game's clock, and that clock is the wall clock: each
# frame moves them by the real time since the frame before. The game logs nothing when a slide ends, and a count
# of frames would bound it only through the cap of one frame per refresh of the display, taking longer than the
# slide itself whenever the machine is busy. So the time itself passes (the caller's key was read: press_key, hold
# and hold_key return after a frame with it), then two whole frames draw the window where the slide ended.
wait_for_slide() {
    sleep 0.3
    wait_for_frames 2
}

# saves_logged: how many times the game's log says it wrote the save SAVE names.
saves_logged() {
    { grep -Eo "Took [0-9.]+ms to write $(basename "$SAVE" .save)" "$LOG" 2>/dev/null || true; } | wc -l
}

# saved_at: the save's modification time, to the nanosecond.
saved_at() {
    stat -c '%y' "$SAVE"
}

# saved_since <time>: whether the save is there with another modification time than the one saved_at gave; a
# command of its own so that wait_for reads the file again at each poll.
saved_since() {
    [[ -f "$SAVE" && "$(saved_at)" != "$1" ]]
}

# more_saves_than <count>: whether the log says the save was written more than count times; a command of its own
# so that wait_for reads the log again at each poll.
more_saves_than() {
    (($(saves_logged) > $1))
}

# entered_count <screen>: how many times the game's log says it entered that screen.
entered_count() {
    { grep -o "Entering Screen: $1" "$LOG" 2>/dev/null || true; } | wc -l
}

# entered_more_than <screen> <count>: whether the log says the screen was entered more than count times.
entered_more_than() {
    (($(entered_count "$1") > $2))
}

# save_gone: whether the save SAVE names is gone (a run that ended removes it).
save_gone() {
    [[ ! -e "$SAVE" ]]
}

# toggle_window <key>: the key that opens and closes a window of the run, held as a player holds it; then the
# window's slide passes (wait_for_slide).
toggle_window() {
    hold_key "$1" || fail "the key $1 could not be held"
    wait_for_slide
}

# find_game_window [seconds]: sets WID to the game's window, waiting up to the given time (default 240 s: a
# sanitizer build on a busy machine has taken over 90 s to open it); returns 1 when none appeared, at once when
# the game in GAME_PID has ended (the failure report on exit tells what the game was doing or how it ended).
# The search is repeated rather than left to `xdotool search --sync`, which gives up for good
# with BadWindow when a window goes away while it walks the tree (SDL makes and drops one while it starts).
find_game_window() {
    local limit
    limit=$(scaled_seconds "${1:-240}")
    local deadline=$((SECONDS + limit))
    WID=""
    while ((SECONDS < deadline)); do
        WID=$(xdotool search --name '^Murkhollow' 2>/dev/null | head -1 || true)
        [[ -n "$WID" ]] && return 0
        if [[ -n "$GAME_PID" ]] && game_ended; then
            echo "the game ended with status $GAME_STATUS before its window appeared" >&2
            return 1
        fi
        pause 0.1
    done
    echo "no game window after $limit s" >&2
    return 1
}

# What a game still running at a failure leaves to go on: its threads and what they wait in, and the windows the
# server knows.
report_game_state() {
    if [[ -n "$GAME_PID" && -d /proc/$GAME_PID ]]; then
        # The CPU ticks tell a thread that works (or spins) from one that waits for its turn on a loaded machine.
        echo "--- game threads (name, state, wait channel, CPU ticks user/system) ---" >&2
        for task in /proc/"$GAME_PID"/task/*; do
            local stat name fields
            stat=$(cat "$task/stat" 2>/dev/null) || continue
            name=${stat#*(}
            name=${name%%)*}
            read -r -a fields <<< "${stat##*) }"
            echo "($name) ${fields[0]} $(cat "$task/wchan" 2>/dev/null) ${fields[11]}/${fields[12]}" >&2
        done
        # Where each thread is, when a debugger is at hand (it is not among the test packages).
        if command -v gdb >/dev/null; then
            echo "--- game threads' stacks ---" >&2
            timeout 60 gdb -batch -nx -p "$GAME_PID" -ex "thread apply all bt 30" 2>/dev/null \
                | grep -E '^(Thread|#)' | head -n 120 >&2 || true
            # A debugger cut short by the time limit leaves the game stopped, deaf to the SIGTERM that ends it.
            kill -CONT "$GAME_PID" 2>/dev/null || true
        fi
    fi
    echo "--- windows ---" >&2
    xdotool search --name '.' getwindowname %@ 2>/dev/null | head -n 20 >&2 || true
    # What the screen showed, for E2E_KEEP_FAILED to keep.
    [[ -n "${WORK:-}" ]] && timeout 30 import -window root "$WORK/at_failure.png" 2>/dev/null || true
}

# wait_for_window_size <window id> <size> [seconds]: returns 0 as soon as the window has the given size
# (WIDTHxHEIGHT), 1 when the game has ended or the time (default 60 s) ran out; WINDOW_SIZE holds the last size
# seen. The game makes its window at 800x600 and resizes it to the settings right after.
wait_for_window_size() {
    local deadline=$((SECONDS + $(scaled_seconds "${3:-60}")))
    WINDOW_SIZE=""
    while :; do
        WINDOW_SIZE=$(xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: //p' || true)
        [[ "$WINDOW_SIZE" == "$2" ]] && return 0
        [[ -n "$GAME_PID" ]] && game_ended && return 1
        ((SECONDS < deadline)) || return 1
        pause 0.1
    done
}

# wait_for_game_window [size]: sets WID to the game's window once it has the given size (default 1280x720) and
# gives it the keyboard focus; calls the script's fail function when no window appears.
wait_for_game_window() {
    local size=${1:-1280x720}
    find_game_window || fail "no window titled Murkhollow appeared"
    wait_for_window_size "$WID" "$size" || fail "window size $WINDOW_SIZE, expected $size"
    xdotool windowfocus --sync "$WID" || fail "the game's window could not be given the focus"
    # SDL takes the focus the X server gave only some 200 ms later (it waits out the focus changes of a grab), and
    # the game logs nothing when it has it: keys sent sooner have left a run entered by them deaf to later keys.
    # So the time passes, with a margin.
    sleep 0.5
}

# press_key <key> [key...]: types the keys, one after another, into the game window WID (which has the focus).
# The game reads input once per frame and loses a key pressed and released within one frame, and a frame of a
# sanitizer build on a busy machine can take a second: each key is held until the game has run a whole frame with
# it down, and released until one has run with it up (see drive_game.py).
press_key() {
    if ! drive keys "$@"; then
        echo "FAIL: the keys $* could not be typed" >&2
        exit 1
    fi
}

# hold_key <key>: holds the key (an X keysym name) down in the game window WID for 300 ms, as a player presses it,
# and at least until the game has run a frame with it; then lets it go for a frame. Unlike press_key it returns 1
# instead of ending the script when the game drew no frame within 60 s or its window went away, for scripts
# that expect the game may end or change its window at any key.
hold_key() {
    drive hold "$1" 2>>"$WORK/drive_game.log"
}

# hold_button <button> <x> <y>: the pointer to x, y of the window WID, then the button (1 left, 3 right) held as
# hold_key holds a key; returns 1 as hold_key does.
hold_button() {
    drive move "$2" "$3" 2>>"$WORK/drive_game.log" || return 1
    drive button "$1" 2>>"$WORK/drive_game.log"
}

# click_at <x> <y>: the pointer there, then the left button down for 300 ms, as a player clicks, and at least until
# the game has read it (hold_button): a press and release within one slow frame would be lost.
click_at() {
    drive move "$1" "$2" || fail "the pointer could not be moved to ($1, $2)"
    wait_for_frames 3
    hold_button 1 "$1" "$2" || fail "the left button could not be clicked at ($1, $2)"
    wait_for_frames 3
}

# screenshots_logged: how many screenshots the game's log (LOG) says it has written whole.
screenshots_logged() {
    { grep -o 'Saved snapshot at' "$LOG" 2>/dev/null || true; } | wc -l
}

# more_screenshots_than <count>: whether the log says more than count screenshots were written. A command of its
# own so that wait_for reads the log again at each poll.
more_screenshots_than() {
    (($(screenshots_logged) > $1))
}

# take_screenshot [name]: takes an F10 screenshot and, once the log says it is written whole, sets SHOT to the newest
# file of SHOTS (the game names it by the first free number).
take_screenshot() {
    local before
    before=$(screenshots_logged)
    # The game saves the frame it drew before the key: the screen shown gets a few frames first.
    wait_for_frames 3
    press_key F10
    wait_for "screenshot ${1:-$before}" 30 more_screenshots_than "$before"
    SHOT=$(ls -t "$SHOTS"/screenshots*.tga | head -n 1)
    [[ -s "$SHOT" ]] || fail "the screenshot file $SHOT is empty"
}

# wait_for_frames <count>: returns once the game in window WID has run that many whole frames, drawing included.
wait_for_frames() {
    if ! drive frames "$1"; then
        echo "FAIL: the game did not run $1 frames" >&2
        exit 1
    fi
}

# close_game <window id>: asks the game to close the way a window manager's close button does (no window manager
# runs here) and waits up to a minute for it to end. Then GAME_STATUS holds its exit status and GAME_PID is cleared;
# returns 1 (the game left running) when it did not end, 2 when the request could not be sent.
close_game() {
    if ! WID=$1 drive close; then
        echo "the close request could not be sent to window $1" >&2
        return 2
    fi
    local deadline=$((SECONDS + $(scaled_seconds 60)))
    until game_ended; do
        ((SECONDS < deadline)) || return 1
        pause 0.1
    done
}

# frames_drawn <count>: returns 0 once the game in window WID has drawn that many more frames, 1 when it draws none
# within a minute or its window goes away (a game that is ending).
frames_drawn() {
    drive frames "$1" 2>/dev/null
}

# fail <message>: ends the script with a failure, the message on stderr (the exit trap then shows the game's end).
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for <what> <seconds> <test...>: polls the test every 100 ms while the game runs; fails when the game ends
# first or the time (scaled) runs out.
wait_for() {
    local what=$1 seconds
    seconds=$(scaled_seconds "$2")
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        game_ended && fail "the game ended on its own while waiting for $what"
        ((SECONDS < deadline)) || fail "no $what after $seconds s"
        pause 0.1
    done
}

# entered <screen>: whether the game's log says it entered that screen.
entered() {
    grep -q "Entering Screen: $1" "$LOG" 2>/dev/null
}

# goto_screen_by_console <number>: in a game started with -console, waits for the press-start screen and types
# "screen goto <number>" into the console, leaving it open: the caller waits for what it needs and closes it with the
# backquote. Not before the press-start screen: the switch from the splash screen lets go of every key, and a
# backquote pressed before it would never be released for the console, whose keys would go to the game instead.
goto_screen_by_console() {
    wait_for "press-start screen" 120 entered PressStartScreenName
    # The switch lets go of every key before it logs the new screen, which then runs its first frames. The console
    # takes keys from the frame that read the backquote's release, which press_key waits for: its slide in is
    # only drawn.
    wait_for_frames 2
    press_key grave
    press_key s c r e e n space g o t o space "$1" Return
}

# reach_main_menu: from the start of the game, Enter on the press-start screen, then the main menu's first frames.
reach_main_menu() {
    wait_for "press-start screen" 120 entered PressStartScreenName
    press_key Return
    wait_for "main menu" 60 entered MainScreen
    wait_for_frames 10
}

# open_options_page <rows>: from the main menu, its Options (two rows down), then the page that many rows down
# the options' rows (1 game, 2 sound, 3 graphics, 4 key binding), each window slid into place.
open_options_page() {
    hold_key Down
    hold_key Down
    hold_key Return
    wait_for_slide
    local row
    for ((row = 0; row < $1; row++)); do
        hold_key Down
    done
    hold_key Return
    wait_for_slide
}

# run_then_close [size]: starts the game, finds its window (and waits for the size, when one is given), lets the game
# run ten whole frames, which it draws only once its start is over, then closes it by its window. Fails when the
# game ends on its own or does not end within a minute of the request; GAME_STATUS then holds its exit status.
run_then_close() {
    start_game "$GAME"
    find_game_window || fail "no window titled Murkhollow appeared"
    local wid=$WID
    if [[ -n "${1:-}" ]]; then
        wait_for_window_size "$wid" "$1" || fail "window size $WINDOW_SIZE, expected $1"
    fi
    if ! frames_drawn 10; then
        game_ended && fail "the game ended on its own"
        fail "the game did not draw ten frames"
    fi
    game_ended && fail "the game ended on its own"
    close_game "$wid" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
}

# goto_game_by_console: goto_screen_by_console for the in-game screen.
goto_game_by_console() {
    goto_screen_by_console 2
}

# wait_for_game_end <what> <seconds>: waits for the game to end after what was done to end it; fails when it still
# runs after the (scaled) time. GAME_STATUS then holds its exit status.
wait_for_game_end() {
    local seconds
    seconds=$(scaled_seconds "$2")
    local deadline=$((SECONDS + seconds))
    until game_ended; do
        ((SECONDS < deadline)) || fail "the game did not end within $seconds s of $1"
        pause 0.1
    done
}

# leave_by_exit: Enter on the main menu's Exit, which the caller has selected; then, when the game asks first (one
# start in five; No is preselected), Left and Enter for Yes. Fails unless the game ends with status 0. A game that
# quits draws no frame after the one that read the key, however long its shutdown takes on a busy machine, while
# one that asks keeps drawing.
leave_by_exit() {
    hold_key Return || true
    if frames_drawn 5 && ! grep -q "Shutting down ScreenManager" "$LOG" 2>/dev/null; then
        hold_key Left || true
        hold_key Return || true
    fi
    wait_for_game_end Exit 60
    ((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after Exit"
}

# end_after_sigterm: asks the game to end with SIGTERM and fails unless it ends within a minute with status 0.
end_after_sigterm() {
    kill -TERM "$GAME_PID"
    wait_for_game_end SIGTERM 60
    ((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS after SIGTERM"
}

# no_error_lines: fails when the game's log holds an error line (the red ones), naming the first five.
no_error_lines() {
    local errors
    errors=$(grep 'color="#FF0000"' "$LOG" | sed -e 's/<[^>]*>//g' || true)
    [[ -z "$errors" ]] || fail "error lines in the log: $(head -n 5 <<< "$errors")"
}
