# Screenshots of the X screen and the pixel counts the scripts check them by. Sourced after game_session.sh; uses
# its WORK, WID and PYTHON.
#
# Taken from the X screen rather than with the game's screenshot key: on some screens (the tutorial, the victory
# overlay) any key is an input of the screen itself.

# grab <name> [frames]: the X screen after a few more whole frames (default 5), as $WORK/<name>.png.
grab() {
    wait_for_frames "${2:-5}"
    drive grab "$WORK/$1.png" || fail "the screen could not be grabbed as $1"
}

# grab_kept <name> [frames]: grab, and a copy of the grab in the folder E2E_SHOTS names, when it names one, for a
# developer to look at.
grab_kept() {
    grab "$@"
    if [[ -n "${E2E_SHOTS:-}" ]]; then
        mkdir -p "$E2E_SHOTS"
        cp "$WORK/$1.png" "$E2E_SHOTS/"
    fi
}

# keep_halved <name> <folder>: a copy of $WORK/<name>.png halved to 640 x 360 in the folder, without the time
# stamps PNG writers add, so that the same screen gives the same file.
keep_halved() {
    mkdir -p "$2"
    convert "$WORK/$1.png" -resize '640x360!' -strip -define png:exclude-chunks=date,time "$2/$1.png"
}

# pixel_counts <name> <kind> <x0> <y0> <x1> <y1> [...]: for each box of $WORK/<name>.png (of any size), or of the
# picture file <name> when one is there (the game's own screenshots), how many of its pixels are of that kind: lit
# (a channel above 40), bright (a channel above 120), red (the death sentence's red), veil (the dark grey of the
# run's end overlays), gold (the interface frames' gold), white (every channel above 200), grey (the mid grey of
# locked feats), dim (every channel below 200: anything but a bright glow). pixels.py counts them.
pixel_counts() {
    local picture="$WORK/$1.png"
    [[ -f "$1" ]] && picture=$1
    "$PYTHON" "$(dirname "${BASH_SOURCE[0]}")/pixels.py" "$picture" "${@:2}"
}

# picture_difference <a> <b>: the mean difference (0 to 1000) of two screenshots of $WORK.
picture_difference() {
    convert "$WORK/$1.png" "$WORK/$2.png" -compose difference -composite -colorspace gray \
        -format '%[fx:int(1000*mean)]' info:
}

# hold <key>...: each key down for 300 ms, then up, into the game's window, as a player presses it (hold_key); then
# three whole frames. The key goes up only once the game has run a frame with it down: a frame of a busy machine can
# outlast the 300 ms, and a key pressed and released within one frame never reaches the game.
hold() {
    local key
    for key in "$@"; do
        hold_key "$key" || fail "the key $key could not be held"
        wait_for_frames 2
    done
}

# intro_page <name>: the intro's page a grab (or a screenshot file, as pixel_counts takes it) shows, by the lit pixels
# around the centre: page3 (the building), page1 (the boss, grown) or campfire (the fire among the heroes, or the
# title).
intro_page() {
    local middle
    read -r middle < <(pixel_counts "$1" lit 540 260 740 460)
    if ((middle > 20000)); then
        echo page3
    elif ((middle > 7000)); then
        echo page1
    else
        echo campfire
    fi
}
