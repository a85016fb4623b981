# Sourced by the scripts that play the real game with a game pad: the virtual controller of virtual_pad.c, built
# with the C compiler and preloaded into the game. Uses game_session.sh's WORK, SAVE and HERE.

# build_virtual_pad: builds the pad into $WORK/virtual_pad.so and points it at an empty button file; ends the script
# with status 77 (skipped) where no C compiler or no SDL2 development files are there to build it.
build_virtual_pad() {
    if ! command -v cc >/dev/null || ! pkg-config --exists sdl2; then
        echo "skipped: no C compiler or SDL2 development files for the virtual pad"
        exit 77
    fi
    cc -shared -fPIC -O1 -o "$WORK/virtual_pad.so" "$HERE/support/virtual_pad.c" $(pkg-config --cflags --libs sdl2) \
        -ldl || fail "the virtual pad could not be built"
    export MKH_E2E_PAD_FILE="$WORK/pad_buttons"
    : > "$MKH_E2E_PAD_FILE"
    # A sanitizer build wants its runtime first among the libraries; the preloaded pad comes before it.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
}

# start_game_with_pad [arguments...]: start_game for the game with the pad preloaded.
start_game_with_pad() {
    start_game env LD_PRELOAD="$WORK/virtual_pad.so" "$GAME" "$@"
}

# tap <button>: the pad's button held for 300 ms and at least a frame, then let go for a few frames; the game acts
# on the release. The file is replaced whole, so that the pad never reads it half written.
tap() {
    echo "$1" > "$MKH_E2E_PAD_FILE.new"
    mv "$MKH_E2E_PAD_FILE.new" "$MKH_E2E_PAD_FILE"
    sleep 0.3
    wait_for_frames 2
    : > "$MKH_E2E_PAD_FILE.new"
    mv "$MKH_E2E_PAD_FILE.new" "$MKH_E2E_PAD_FILE"
    wait_for_frames 4
}

# enter_run_with_pad: starts the game with the pad and "-console"; A on the press-start screen makes it play with
# the pad, and the console enters a new run and is closed once the run's first save is there.
enter_run_with_pad() {
    start_game_with_pad -console
    wait_for_game_window
    wait_for "press-start screen" 120 entered PressStartScreenName
    sleep 0.5
    tap a
    wait_for "main menu" 60 entered MainScreen
    goto_game_by_console
    wait_for "the in-game screen" 120 entered GameScreen
    wait_for "the run's first save" 120 test -s "$SAVE"
    press_key grave
    # The pad manager ignores pads for 300 ms after a screen switch.
    sleep 0.6
}
