# Sourced by the scripts that play the content of tests/e2e/fixtures/whole_run/ (after game_session.sh and
# screen_checks.sh): the steps of a run there that more than one script takes.

# second_new_game: from the main menu after a run has ended (no save left, so the first row is New Game again, not
# Continue), Enter through the hero creation, the dungeon selection and the intro into a new run, and waits for
# its save. The intro's campfire title goes by itself after a time the game keeps by its clock and does not log.
second_new_game() {
    wait_for_frames 5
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

# grab_until_veiled <name> <tries> <step>: runs the step (a function, given the try's number), grabs the screen as
# $WORK/<name>.png (and into E2E_SHOTS, when it names a folder) and stops once the grab shows the grey veil of a
# run's end over half of the window's upper half or more; tries times at the most. The caller checks the page.
grab_until_veiled() {
    local name=$1 tries=$2 step=$3 attempt width height veil
    for attempt in $(seq "$tries"); do
        "$step" "$attempt"
        grab_kept "$name" 1
        read -r width height < <(identify -format '%w %h\n' "$WORK/$name.png")
        read -r veil < <(pixel_counts "$name" veil 0 0 "$width" $((height / 2)))
        ((veil > width * height / 4)) && return 0
    done
    return 0
}

# walk_into_the_trap: A (left) onto the trap beside the start until the death page shows, five times at the most,
# the last try grabbed as death_try. A key pressed while the game still plays out the turn before it can go
# unheeded, as it can for a player: pressed again, A walks no further than the trap.
walk_into_the_trap() {
    grab_until_veiled death_try 5 step_onto_the_trap
}

step_onto_the_trap() {
    hold a
    wait_for_frames 30
}

# pick_up_until_won: after open_the_chest, P picks up the loot until the lantern ends the run with its page, twelve
# times at the most, the last try grabbed as victory_try. The loot falls on the chest's one free side, which W and D
# reach; those keys are pressed again every fourth try, in case one went unheeded (the walls stop the steps).
pick_up_until_won() {
    grab_until_veiled victory_try 12 step_to_pick_up
}

step_to_pick_up() {
    (($1 % 4 != 1)) || hold w d
    hold p
    wait_for_frames 10
}
