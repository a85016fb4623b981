# Sourced by the scripts that play the content of tests/e2e/fixtures/whole_run/ (after game_session.sh and
# screen_checks.sh): the steps of a run there that more than one script takes.

# second_new_game: from the main menu after a run has ended (no save left, so the first row is New Game again, not
# Continue), Enter through the hero creation, the dungeon selection and the intro into a new run, and waits for
# its save. The intro's campfire title goes by itself after a time the game does not tell.
second_new_game() {
    sleep 0.5
    hold Return
    wait_for "the hero creation again" 30 entered_more_than CreateNewGameScreen 1
    wait_for_frames 5
    hold Return
    wait_for "the dungeon selection again" 30 entered_more_than DungeonSelectScreen 1
    wait_for_frames 5
    hold Return
    wait_for "the intro again" 30 entered_more_than IntroScreen 1
    wait_for_frames 10
    hold Return
    sleep 3
    hold Return
    wait_for_frames 10
    local games
    games=$(entered_count GameScreen)
    hold Return
    wait_for "the second run" 180 entered_more_than GameScreen "$games"
    wait_for "the second run's save" 120 test -s "$SAVE"
    wait_for_frames 20
}

# open_the_chest: D (right) into the chest beside the start, which opens it; pressed three times, in case one went
# unheeded while the game still played out a turn (a bump on an open chest does nothing).
open_the_chest() {
    local attempt
    for attempt in $(seq 3); do
        hold d
        wait_for_frames 20
    done
}
