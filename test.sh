#!/usr/bin/env bash
# Sets up, builds and runs every test headless in a normal build, then in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer the tests labelled "sanitize" (tests/CMakeLists.txt says which and why).
# Windows and GL run under Xvfb with Mesa's software renderer; sound uses
# OpenAL Soft's null backend.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)

./scripts/install-deps.sh

JOBS=$(nproc)
source scripts/build-settings.sh

# The optimised build is the one ./play.sh starts the game from.
configure_release_build
cmake --build "$RELEASE_BUILD_DIR" -j "$JOBS"
# Line tables are all the sanitizers' reports need for file and line; full debug information only made every
# compile and link longer and the folder bigger.
configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DMKH_SANITIZE=ON -DMKH_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"

# One X server for the whole run; every test that opens a window shares it. Xvfb picks a free display number
# itself: the e2e scripts' own servers, started the same way, leave no lock file a hand-picked number could be
# checked against. -noreset keeps it from resetting whenever its last client leaves, which drops a client that
# connects meanwhile (SDL: "x11 not available"). Its output is kept for the diagnostics of a failed pass.
WORK=$(mktemp -d /tmp/murkhollow-tests-XXXXXX)
XVFB_LOG="$WORK/xvfb.log"
Xvfb -displayfd 3 -noreset -screen 0 1280x720x24 -nolisten tcp 3>"$WORK/display" >"$XVFB_LOG" 2>&1 &
XVFB_PID=$!
cleanup() {
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
for _ in $(seq 600); do
    [[ -s "$WORK/display" ]] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
done
export DISPLAY=":$(head -n 1 "$WORK/display")"

# check_x_server: says whether the shared X server still runs and accepts a client (waiting up to 30 s for one),
# with the end of its output when it does not; returns 1 then.
check_x_server() {
    local deadline=$((SECONDS + 30))
    until xdotool getmouselocation >/dev/null 2>&1; do
        local state=""
        kill -0 "$XVFB_PID" 2>/dev/null || state="has ended"
        ((SECONDS < deadline)) || state=${state:-"accepts no client"}
        if [[ -n "$state" ]]; then
            echo "The X server of display $DISPLAY (pid $XVFB_PID) $state; the end of its output:" >&2
            tail -n 20 "$XVFB_LOG" >&2
            return 1
        fi
        sleep 0.1
    done
}
check_x_server || exit 1

export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa's software rasteriser otherwise starts a thread per core in every program that draws, and CTest already
# runs two programs per core: the threads only fight over the cores (an end-to-end script took half the CPU time and
# three quarters of the wall time with one thread). The pictures are the same.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export ALSOFT_DRIVERS=null
export XDG_DATA_HOME="$WORK/data"
mkdir -p "$XDG_DATA_HOME"

# Twice as many tests as cores: the end-to-end scripts and the GL tests spend much of their time waiting for a
# frame, the X server or the game's start, and at one test per core a quarter of two cores' time went unused.
TEST_JOBS=$((JOBS * 2))

status=0
SUMMARY="$WORK/summary"
: > "$SUMMARY"
run_ctest() {
    local out="$WORK/ctest.out"
    local rc=0
    check_x_server || return 1
    ctest --no-tests=ignore -j "$TEST_JOBS" --output-on-failure "$@" 2>&1 | tee "$out" || rc=1
    [[ ${PIPESTATUS[0]} -eq 0 ]] || rc=1
    # A failed pass says what became of the X server its GL tests shared.
    if ((rc != 0)) && check_x_server; then
        echo "The X server of display $DISPLAY still runs and accepts clients; the end of its output:"
        tail -n 20 "$XVFB_LOG"
    fi
    grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out" >> "$SUMMARY" || true
    return $rc
}

echo "== Tests =="
run_ctest --test-dir "$RELEASE_BUILD_DIR" --timeout 300 || status=1

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp"
# One run, so that the long tests overlap the short ones: the tests that open a window turn the leak check off for
# themselves (tests/CMakeLists.txt), as Mesa's one-off allocations cannot be suppressed by name.
ASAN_OPTIONS=detect_leaks=1 run_ctest --test-dir build-asan --timeout 600 -L '^sanitize$' || status=1

# One closing line over both runs.
total=$(awk '{ total += $NF } END { print total + 0 }' "$SUMMARY")
failed=$(awk '{ for (i = 1; i <= NF; i++) if ($i == "failed") f += $(i - 2) } END { print f + 0 }' "$SUMMARY")
if [[ $status -ne 0 && $failed -eq 0 ]]; then
    failed=1
fi
echo "Total: $((total - failed)) passed, $failed failed"
exit $status
