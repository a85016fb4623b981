#!/usr/bin/env bash
# The journal window in the real game. Started with "-console" and the tutorial seen, "screen goto 2" (the in-game
# screen's number) enters a new run. "Q" held down and let go slides the journal up to the screen's centre: F10
# screenshots show its frame where the floor was, with the "No Quests" text 80 pixels below its top. "Q" again closes it, and SIGTERM ends the game with status 0 and
# no error line in its log.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there); $3 (optional): a folder
# that keeps the screenshots.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
KEEP=${3:-}
start_game_session journal_window
tutorial_seen
cd "$SOURCE"

# Where the window rests on the 1280 x 720 screen: its frame, the "journal_menu" picture 460 wide set to 500 high,
# centred 10 pixels above the screen's centre.
FRAME_W=460
FRAME_H=500
FRAME_X=$((640 - FRAME_W / 2))
FRAME_Y=$((350 - FRAME_H / 2))

enter_run_by_console
xdotool mousemove --window "$WID" 1200 40
wait_for_frames 3

screenshot closed
read -r rim_closed inside_closed < <(frame_pixels "$SHOT")
echo "closed: frame rim $rim_closed, frame body $inside_closed"

toggle_window q
screenshot opened
read -r rim_open inside_open < <(frame_pixels "$SHOT")
echo "opened: frame rim $rim_open, frame body $inside_open"
((rim_open > 1000 && inside_open > 200)) || fail "no journal frame at the screen's centre ($rim_open, $inside_open)"
((rim_closed < rim_open / 4)) || fail "the frame's rim was there before the window opened ($rim_closed)"

# With no quests the list shows "No Quests" at twice the text size, centred on the list (which starts 10 pixels
# right of the frame's left edge and is as wide as the frame) and hung 80 pixels below the frame's top: the light
# pixels of the text, looked for between the top rim and the frame's middle, centre there.
read -r text_count text_x text_top text_bottom < <(convert "$SHOT" -depth 8 rgb:- | "$PYTHON" -c '
import sys
x0, y0, w, h = (int(v) for v in sys.argv[1:5])
data = sys.stdin.buffer.read()
xs, ys = [], []
for y in range(y0 + 20, y0 + h // 2):
    for x in range(x0 + 20, x0 + w - 20):
        i = (y * 1280 + x) * 3
        if min(data[i], data[i + 1], data[i + 2]) > 200:
            xs.append(x)
            ys.append(y)
if not xs:
    print(0, 0, 0, 0)
else:
    print(len(xs), (min(xs) + max(xs)) // 2, min(ys), max(ys))
' "$FRAME_X" "$FRAME_Y" "$FRAME_W" "$FRAME_H")
LIST_CENTRE_X=$((FRAME_X + 10 + FRAME_W / 2))
LABEL_Y=$((FRAME_Y + 80))
echo "\"No Quests\": $text_count pixels centred at x $text_x, rows $text_top to $text_bottom"
((text_count > 100)) || fail "no \"No Quests\" text in the journal ($text_count light pixels)"
((text_x >= LIST_CENTRE_X - 4 && text_x <= LIST_CENTRE_X + 4)) ||
    fail "the \"No Quests\" text is centred at x $text_x, not at the list's centre $LIST_CENTRE_X"
((text_top >= LABEL_Y - 40 && text_bottom <= LABEL_Y + 40 && text_top <= LABEL_Y + 5 && text_bottom >= LABEL_Y - 25)) ||
    fail "the \"No Quests\" text spans rows $text_top to $text_bottom, not the band around $LABEL_Y"

expect_window_closed q "$rim_open"

end_after_sigterm
no_error_lines
echo "journal_window: ok"
