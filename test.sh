#!/usr/bin/env bash
# Sets up, builds and runs every test headless: once in a normal build, then
# again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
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
configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMKH_SANITIZE=ON -DMKH_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"

# One X server for the whole run; every test that opens a window shares it.
DISPLAY_NUMBER=$((90 + RANDOM % 100))
while [[ -e /tmp/.X${DISPLAY_NUMBER}-lock ]]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
Xvfb ":${DISPLAY_NUMBER}" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
WORK=$(mktemp -d /tmp/murkhollow-tests-XXXXXX)
cleanup() {
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT
export DISPLAY=":${DISPLAY_NUMBER}"
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X${DISPLAY_NUMBER} ]] && break
    sleep 0.1
done

export SDL_VIDEODRIVER=x11
export LIBGL_ALWAYS_SOFTWARE=1
export ALSOFT_DRIVERS=null
export XDG_DATA_HOME="$WORK/data"
mkdir -p "$XDG_DATA_HOME"

status=0
SUMMARY="$WORK/summary"
: > "$SUMMARY"
run_ctest() {
    local out="$WORK/ctest.out"
    local rc=0
    ctest --no-tests=ignore -j "$JOBS" --output-on-failure "$@" 2>&1 | tee "$out" || rc=1
    [[ ${PIPESTATUS[0]} -eq 0 ]] || rc=1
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
ASAN_OPTIONS=detect_leaks=1 run_ctest --test-dir build-asan --timeout 600 || status=1

# One closing line over both runs.
total=$(awk '{ total += $NF } END { print total + 0 }' "$SUMMARY")
failed=$(awk '{ for (i = 1; i <= NF; i++) if ($i == "failed") f += $(i - 2) } END { print f + 0 }' "$SUMMARY")
if [[ $status -ne 0 && $failed -eq 0 ]]; then
    failed=1
fi
echo "Total: $((total - failed)) passed, $failed failed"
exit $status
