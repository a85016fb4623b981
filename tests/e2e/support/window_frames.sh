# Screenshots and frame checks shared by the scripts of the in-game windows (inventory, journal). Sourced after
# game_session.sh; uses its WORK, SHOTS, LOG and PYTHON, the caller's FRAME_X, FRAME_Y, FRAME_W and FRAME_H (the
# window's frame on the 1280 x 720 screen) and KEEP (a folder that keeps the pictures, when set).

# screenshot <name>: takes an F10 screenshot and sets SHOT to it, as a PNG named after the step, once the game
# has written it whole.
screenshot() {
    take_screenshot "$1"
    convert "$SHOT" -auto-orient "$WORK/$1.png"
    SHOT="$WORK/$1.png"
    [[ -z "$KEEP" ]] || cp "$SHOT" "$KEEP/"
}

# frame_pixels <file>: of the window's frame, the pixels of its gold rim along the left, right and bottom edges
# (where the floor shows while the window is closed), then of the dark body inside the top rim.
frame_pixels() {
    convert "$1" -depth 8 rgb:- | "$PYTHON" -c '
import sys
x0, y0, w, h = (int(v) for v in sys.argv[1:5])
data = sys.stdin.buffer.read()
def pixel(x, y):
    i = (y * 1280 + x) * 3
    return data[i], data[i + 1], data[i + 2]
def gold(p):
    r, g, b = p
    return r > 150 and g > 110 and b < 140 and r > b + 50
def body(p):
    r, g, b = p
    return 20 <= r <= 60 and 15 <= g <= 50 and 25 <= b <= 65 and b >= g
rim = sum(gold(pixel(x, y)) for y in range(y0 + 20, y0 + h - 20) for x in (x0 + 3, x0 + 4, x0 + w - 4, x0 + w - 5))
rim += sum(gold(pixel(x, y)) for x in range(x0 + 20, x0 + w - 20) for y in (y0 + h - 4, y0 + h - 5))
inside = sum(body(pixel(x, y)) for x in range(x0 + 170, x0 + 260) for y in range(y0 + 8, y0 + 11))
print(rim, inside)
' "$FRAME_X" "$FRAME_Y" "$FRAME_W" "$FRAME_H"
}

# expect_window_closed <key> <rim when open>: the key again closes the window: a screenshot shows less than a quarter
# of the rim it showed open.
expect_window_closed() {
    local rim
    toggle_window "$1"
    screenshot closed_again
    read -r rim _ < <(frame_pixels "$SHOT")
    echo "closed again: frame rim $rim"
    ((rim < $2 / 4)) || fail "the window did not close ($rim rim pixels)"
}
