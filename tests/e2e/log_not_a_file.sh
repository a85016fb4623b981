#!/usr/bin/env bash
# A FIFO in place of the game's log file (logs/orvane_log.html), which nobody reads: the game must not wait on it.
# It opens its window and draws frames within the usual time, says on stderr that it runs without a log file and
# why, writes nothing into the FIFO, leaves it a FIFO, and ends with status 0 when its window is closed.
# $1: the game binary; $2: the source folder.
set -euo pipefail
source "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/support/e2e.sh" "$@"
start_game_session log_not_a_file
mkdir -p "$(dirname "$LOG")"
mkfifo "$LOG"

start_game "$GAME"
# A game that waits on the FIFO never opens its window: the wait is a minute (scaled), not the usual four.
find_game_window 60 || fail "no game window: the game waits on the FIFO at its log's path"
wait_for_window_size "$WID" 1280x720 || true
wait_for_frames 3
game_ended && fail "the game ended on its own"

expected="Orvane: running without a log file: $LOG: it is not a regular file"
grep -qxF "$expected" "$WORK/stdout.txt" || fail "stderr does not say '$expected'"
[[ -p "$LOG" ]] || fail "the FIFO at $LOG was replaced"
# Whatever the game put into the FIFO would wait there for a reader: a reader that does not wait finds nothing.
leaked=$("$PYTHON" -c '
import os, sys
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
try:
    print(len(os.read(fd, 65536)))
except BlockingIOError:
    print(0)
' "$LOG")
[[ "$leaked" == 0 ]] || fail "the game wrote $leaked bytes into the FIFO"

close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
((GAME_STATUS == 0)) || fail "exit status $GAME_STATUS"
echo "PASS: the game started and ended with a FIFO at its log's path"
