#!/usr/bin/env bash
# Starts the real game with "-console" in a folder whose GameResources holds a small content database (and the
# real fonts, shaders and interface art), opens the developer console, types "db" and then "db list", and checks in
# the HTML log that the database was loaded at start-up without errors and that the listing shows its tables in
# order, at their levels, with each enemy followed by its pet twin, and that the language of the settings was loaded
# first.
# $1: the game binary; $2: the source folder.
set -euo pipefail
GAME=$1
SOURCE=$(cd "${2:-.}" && pwd)
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

source "$HERE/support/game_session.sh"
start_game_session database
LOG="$XDG_DATA_HOME/Murkhollow/logs/orvane_log.html"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

GAME_FOLDER="$WORK/game"
mkdir -p "$GAME_FOLDER/GameResources"
cp -r "$SOURCE/tests/e2e/fixtures/database/GameResources/database" "$GAME_FOLDER/GameResources/"
ln -s "$SOURCE/GameResources/fonts" "$GAME_FOLDER/GameResources/fonts"
ln -s "$SOURCE/GameResources/shaders" "$GAME_FOLDER/GameResources/shaders"
# The overlays drawn over every screen (the achievement banner, the storage icon) take their pictures from here.
ln -s "$SOURCE/GameResources/gui" "$GAME_FOLDER/GameResources/gui"

cd "$GAME_FOLDER"
start_game "$GAME" -console

wait_for_game_window
# Not before the press-start screen: the switch from the splash screen lets go of every key, and a backquote
# pressed before it, as can happen on a busy machine, would never be released for the console.
wait_for "press-start screen" 60 entered PressStartScreenName

type_line() {
    local text=$1 keys=()
    for ((i = 0; i < ${#text}; i++)); do
        local letter=${text:i:1}
        [[ "$letter" == " " ]] && letter=space
        keys+=("$letter")
    done
    press_key "${keys[@]}" Return
}

# The log lines of the HTML log as "colour text", one per line.
log_lines() {
    sed -n 's/^<font color="\(#[0-9A-Fa-f]*\)">[0-9:]* - \(.*\)<\/font><br \/>$/\1 \2/p' "$LOG"
}

log_has_line() {
    log_lines | grep -qxF "$1"
}

wait_for_line() {
    wait_for "log line '$1'" 60 log_has_line "$1"
}

# The console takes keys from the frame that read the backquote's release, which press_key waits for.
press_key grave
type_line "db"
wait_for_line "#FF0000 Wrong parameters count, use db help for list"
type_line "db list"
wait_for_line "#d06c00 Objects count: 2"

close_game "$WID" || fail "the game did not end within $(scaled_seconds 60) s of the close request"
status=$GAME_STATUS
(( status == 0 )) || fail "exit status $status"

# Headings in orange (#d06c00), entries in blue (#0088FF); the listing's lines in this order and nothing between.
H="#d06c00"
I="#0088FF"
expected=(
    "$H --DATABASE--"
    "$H Entity count: 6"
    "$I Entity: rat"
    "$I Entity: pet_rat"
    "$I Entity: bone_king"
    "$I Entity: pet_bone_king"
    "$I Entity: shopkeeper"
    "$I Entity: hero_warrior"
    "$H Rooms: 2"
    "$H Floors: 2"
    "$I catacombs"
    "$I vault"
    "$H Status Effects count: 2"
    "$I Status Effect poisoned"
    "$I Status Effect stunned"
    "$H Abilities count: 2"
    "$I Ability: spark"
    "$I Ability: venom_bite"
    "$H -- Skills --"
    "$I Skills warrior: 1"
    "$I Skill: toughness"
    "$I Skills wizard: 1"
    "$I Skill: spark_lore"
    "$I Skills assassin: 0"
    "$I Skills shaman: 0"
    "$I Skills tombstepper: 0"
    "$H Items count: 2"
    "$I Item: healing_potion"
    "$I Item: gold"
    "$H Objects count: 2"
    "$I Object: barrel"
    "$I Object: coffin"
)
log_lines > "$WORK/lines.txt"
start=$(grep -nxF "$H --DATABASE--" "$WORK/lines.txt" | head -1 | cut -d: -f1)
[[ -n "$start" ]] || fail "no listing in the log"
mapfile -t listing < <(tail -n +"$start" "$WORK/lines.txt" | head -n ${#expected[@]})
for i in "${!expected[@]}"; do
    [[ "${listing[$i]:-}" == "${expected[$i]}" ]] ||
        fail "listing line $((i + 1)): expected '${expected[$i]}', got '${listing[$i]:-}'"
done
# Every file of the fixture was read: no loader reported a file it could not use.
grep -q 'Error parsing XML file' "$WORK/lines.txt" && fail "a database file could not be read"
grep -q 'Unable to load' "$WORK/lines.txt" && fail "a database file was refused"
errors=$(grep '^#FF0000' "$WORK/lines.txt" | grep -vxF "#FF0000 Wrong parameters count, use db help for list" || true)
[[ -z "$errors" ]] || fail "an error was logged: $errors"
# The language of the settings (english) was loaded before the content, so the labels went through it.
grep -qxF "#0088FF Setting localization to english" "$WORK/lines.txt" || fail "the language was not set"
echo "database: ok"
