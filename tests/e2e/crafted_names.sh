#!/usr/bin/env bash
# The names of the hero's crafted kit in the real game, in each language. The game is started with "-console" and
# "language=<name>;" in config.ini, and "screen goto 2" enters a new run, which writes savefile_01.save with the
# hero's worn pieces and their labels. The labels must read in the language: none holds a word of the crafting
# lists that is no word ("beamer", "berd", "neer", "masher", "tosser", "sigil") nor an underscore key; the Russian
# and Japanese ones hold no Latin letter, and the Japanese ones only kana and kanji. SIGTERM ends each run with
# status 0.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=$(cd "${2:-.}" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session crafted_names
USER_FOLDER="$XDG_DATA_HOME/Murkhollow"
LOG="$USER_FOLDER/logs/orvane_log.html"

# labels <save>: the save's texts that name a weapon or armour type in one of the languages (the worn kit's labels;
# ids such as "sword_1" have an underscore and are left out), one a line.
labels() {
    "$PYTHON" - "$1" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
types = re.compile(r"(?i)\b(sword|bow|mace|staff|knife|breastplate|greaves|helm|boots|ring|shield)\b|меч|лук|шестопёр|посох|нож|"
                   r"нагрудник|набедренник|сапог|шлем|перстень|щит|剣|弓|メイス|杖|ナイフ|鎧|すねあて|ブーツ|兜|指輪|盾")
for run in re.findall(rb"[^\x00-\x1f]{3,}", data):
    text = run.decode("utf-8", "ignore")
    # A text's length byte may lie just before it and read as one more character: one ASCII character before a
    # text of other letters is that byte.
    if len(text) > 1 and ord(text[0]) < 128 and ord(text[1]) >= 128:
        text = text[1:]
    # The records also keep the type itself ("sword") as the game reads it back, in lower case.
    if "_" not in text and not re.fullmatch(r"[a-z ]+", text) and types.search(text):
        print(text)
PY
}

cd "$SOURCE"
for language in english russian japanese; do
    rm -f "$USER_FOLDER/savefile_01.save"
    echo "shown_tutorials=1;" >> "$USER_FOLDER/config.ini"
    echo "language=$language;" >> "$USER_FOLDER/config.ini"
    start_game "$GAME" -console
    wait_for_game_window
    goto_game_by_console
    wait_for "a saved run" 120 test -s "$USER_FOLDER/savefile_01.save"
    end_after_sigterm
    found=$(labels "$USER_FOLDER/savefile_01.save")
    echo "$language labels:"
    echo "$found" | sed 's/^/  /'
    [[ -n "$found" ]] || fail "no label in the $language save"
    if echo "$found" | grep -qiwE "beamer|berd|neer|masher|tosser|sigil|CRAFTED_[A-Z_]*"; then
        fail "a $language name holds a word of the crafting lists"
    fi
    if [[ $language != english ]] && echo "$found" | grep -q "[A-Za-z]"; then
        fail "a $language name holds Latin letters"
    fi
    if [[ $language == japanese ]] && ! "$PYTHON" -c '
import sys
sys.exit(0 if all(ord(c) >= 0x3000 for line in sys.argv[1].splitlines() for c in line.strip()) else 1)' "$found"; then
        fail "a japanese name holds a character that is no kana or kanji"
    fi
done
echo "crafted_names: ok"
