#!/usr/bin/env bash
# Starts the real game over a save folder holding a valid save, a save cut in half, a file of random bytes named
# like a save and a "ghosts.sav" that claims a million ghosts. The game must say where it saves, refuse the ghosts
# file with its one line, end on SIGTERM with status 0 and leave all four files byte for byte as they were, with no
# temporary file beside them.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=${2:-.}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session save_folder
SAVES="$XDG_DATA_HOME/Murkhollow"
LOG="$SAVES/logs/orvane_log.html"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cp "$SOURCE/tests/e2e/fixtures/saves/valid.save" "$SAVES/valid.save"
head -c "$(($(stat -c %s "$SAVES/valid.save") / 2))" "$SAVES/valid.save" > "$SAVES/cut.save"
"$PYTHON" -c 'import random, sys; random.seed(44); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4096)))' \
    > "$SAVES/noise.save"
"$PYTHON" -c 'import struct, sys; sys.stdout.buffer.write(struct.pack("<i", 1000000) + bytes(64))' > "$SAVES/ghosts.sav"
(cd "$SAVES" && sha256sum valid.save cut.save noise.save ghosts.sav) > "$WORK/before.sha"

start_game "$GAME"
find_game_window || fail "no window titled Murkhollow appeared"
# Ten whole frames: the game has read the save folder and runs.
frames_drawn 10 || fail "the game did not draw ten frames"
game_ended && fail "the game ended on its own"
end_after_sigterm

[[ -f "$LOG" ]] || fail "no log"
sed -n 's/^.*[0-9][0-9]:[0-9][0-9]:[0-9][0-9] - \(.*\)<\/font><br \/>$/\1/p' "$LOG" > "$WORK/lines.txt"
grep -qxF "Using $SAVES as SaveGame path" "$WORK/lines.txt" || fail "the save path is not logged"
refusals=$(grep -c "^Refused ghosts file $SAVES/ghosts.sav: " "$WORK/lines.txt" || true)
[[ "$refusals" == 1 ]] || fail "the ghosts file is refused $refusals times, not once"
[[ "$(tail -n 1 "$WORK/lines.txt")" == "Shutting down OS" ]] || fail "the log does not end with the shut-down"
(cd "$SAVES" && sha256sum -c --quiet "$WORK/before.sha") || fail "a file of the save folder changed"
leftovers=$(find "$SAVES" -maxdepth 1 -name '*.tmp')
[[ -z "$leftovers" ]] || fail "temporary files were left: $leftovers"
echo "save_folder: ok"
