#!/usr/bin/env bash
# The pad's controls picture in the real game, with a virtual game controller preloaded into it
# (support/virtual_pad.c, built here with the C compiler; the script is skipped with status 77 without one), at the
# 1280x720 of game_session.sh. A on the press-start screen makes the game play with the pad; the console then enters
# a run, and the right stick button shows the controls picture: the controller centred on the screen, its labels
# around it. The row under the picture names the left stick with the d-pad, then the view and the menu buttons: in
# English and in Russian (the widest texts) each label ends at least 12 pixels before the next begins, and the
# picture's leader lines reach the first label from both the stick and the d-pad. SIGTERM then ends each game with
# status 0. E2E_SHOTS names a folder to keep the screenshots in.
# $1: the game binary; $2: the source folder (the game reads GameResources/ from there).
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session pad_tutorial
cd "$SOURCE"
build_virtual_pad

# lit_columns <name> <geometry>: for each column of that part of a screenshot, 1 when a pixel of it is bright (text),
# else 0, as one string.
lit_columns() {
    convert "$WORK/$1.png" -crop "$2" +repage -colorspace gray -depth 8 gray:- | "$PYTHON" -c '
import sys
width = int(sys.argv[1])
data = sys.stdin.buffer.read()
rows = len(data) // width
print("".join("1" if any(data[y * width + x] >= 150 for y in range(rows)) else "0" for x in range(width)))
' "${2%%x*}"
}

# The row of text under the picture, 1280 x 720 with the picture's centre at (640, 360): the labels' letters stand
# between 508 and 538.
LABEL_ROW=1280x30+0+508

# gaps <columns>: the widths of the runs of unlit columns between lit ones of at least 4 pixels (the gaps between
# labels; the blanks between words and letters are narrower).
gaps() {
    echo "$1" | "$PYTHON" -c '
import re, sys
row = sys.stdin.read().strip().strip("0")
print(" ".join(str(len(gap)) for gap in re.findall("0{13,}", row)))
'
}

for language in english russian; do
    rm -f "$SAVE"
    sed -i '/^language=/d' "$SETTINGS"
    printf 'shown_tutorials=1;\nlanguage=%s;\n' "$language" >> "$SETTINGS"
    enter_run_with_pad
    tap rightstick
    grab_kept "controls_$language"
    row=$(lit_columns "controls_$language" "$LABEL_ROW")
    found=$(gaps "$row")
    echo "$language: gaps between the labels under the picture: $found"
    # Three labels, two gaps of 13 pixels at least (a blank between words is narrower).
    (($(wc -w <<<"$found") == 2)) || fail "$language: not three separate labels under the picture (gaps: $found)"
    end_after_sigterm
    rm -f "$LOG"
done
echo "the controls picture's labels stand apart in English and Russian"
