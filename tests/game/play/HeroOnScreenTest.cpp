/*
 * Plays a hero inside the interface and checks what his changes leave behind: log lines, icons,
 * save files and the locks that hold the turns. The log, the icons and the profile are not passed
 * to him here, yet must show the results. Time passes through run(), so a lock can be seen held
 * while an action plays and free after it. The heroes are locals that die before the fixture's
 * floor, so each test ends by calling leave_floor().
 */
#include "game/rules/Hero.h"

#include "engine/core/Random.h"
#include "game/data/Database.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/gui/AdventureLog.h"
#include "game/play/Profile.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Tile.h"
#include "tests/game/play/LiveObjectFixture.h"
#include "tests/game/rules/HeroPlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// What the interface does with the hero's game: the row of effects, the profile and save a death ends, the walk the
// game screen drives. The hero's game in progress of the rules' tests (see HeroPlayFixture) on the game screen,
// with the adventure log and the profile.
class HeroOnScreenTest : public HeroPlayFixture<LiveObjectFixture>
{
protected:
    // Death deletes save files, so the profile is pointed at a temporary folder.
    HeroOnScreenTest() { profile.save_folder = temp.path(); }

    std::vector<std::string> log_lines() const
    {
        std::vector<std::string> texts;
        for (const ColoredText& line : adventure_log.get_lines())
            texts.push_back(line.text);
        return texts;
    }
    void clear_log()
    {
        while (!adventure_log.get_lines().empty())
            adventure_log.remove_last_message();
    }

    AdventureLog adventure_log;
    Profile profile;
};
} // namespace

TEST_F(HeroOnScreenTest, StatusEffectsAreLoggedShownInTheRowAndRefreshTheView)
{
    ActiveEffectsPool row(Orvane::Vector2<float>(600.0f, 10.0f));
    Hero hero(HeroClass_Warrior);
    prepare(hero);
    // Out of view to begin with, so that only the refresh can bring it in below.
    ASSERT_FALSE(floor->is_tile_in_view(3, 2));

    hero.add_status_effect("blessed", -1);
    EXPECT_TRUE(floor->is_tile_in_view(3, 2)) << "the view was refreshed";
    hero.add_status_effect("poisoned", 3);
    hero.add_status_effect("hidden", 2);
    // The -1 given for the blessing shows as no turn count at all, while 3 and 2 are written out.
    const std::vector<std::string> added = {
        "You are under the effect [Blessed]",
        "You are under the effect [Poisoned] for 3 turns.",
        "You are under the effect [Hidden] for 2 turns.",
    };
    EXPECT_EQ(log_lines(), added);
    for (const ColoredText& line : adventure_log.get_lines())
        EXPECT_EQ(line.color, Orvane::Color(0, 100, 0, 255));
    ASSERT_EQ(row.shown, 2) << "an effect without an icon stays out of the row";
    EXPECT_EQ(row.buttons[0]->effect, database.status_effects["blessed"]);
    EXPECT_EQ(row.buttons[1]->effect, database.status_effects["poisoned"]);
    EXPECT_EQ(row.buttons[1]->largest_turns, 3);
    EXPECT_EQ(row.buttons[0]->position, row.position);
    EXPECT_GT(row.buttons[1]->position.y, row.buttons[0]->position.y);

    clear_log();
    // Cleared by hand, so the tile can be back in view only if the removal refreshes it too.
    floor->clear_view();
    hero.remove_status_effect("blessed");
    EXPECT_EQ(log_lines(), std::vector<std::string>{"No longer under the effect [Blessed]"});
    EXPECT_TRUE(floor->is_tile_in_view(3, 2));
    ASSERT_EQ(row.shown, 1);
    EXPECT_EQ(row.buttons[0]->effect, database.status_effects["poisoned"]);
    EXPECT_EQ(row.buttons[0]->position, row.position) << "the rest moved up";
    // The second button stays in the list, marked free: the effects moved up, but no button was
    // removed.
    EXPECT_TRUE(row.buttons[1]->free);

    // The freed icon is reused rather than a new one made.
    hero.add_status_effect("blessed", -1);
    EXPECT_EQ(row.shown, 2);
    EXPECT_EQ(row.buttons.size(), 2u);
    leave_floor(hero);
}

TEST_F(HeroOnScreenTest, DeathEndsANormalGameAndHoldsTheTurnsUntilTheDieActionEnds)
{
    // In mode 0 the hero's death ends the game: both files are gone and the slot name is emptied.
    // Mode 1 leaves them in place.
    struct Case
    {
        int game_mode;
        bool ends_game;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}})
    {
        SCOPED_TRACE(c.game_mode);
        profile.game_mode = c.game_mode;
        // The first case's death sets this flag and empties the slot name, so both are set anew.
        profile.dead = false;
        profile.slot_name = "slot_1";
        const std::string save = temp / "slot_1.save";
        const std::string thumb = temp / "slot_1.thumb";
        write_text_file(save, "hero");
        write_text_file(thumb, "picture");
        // A splat from the first case may still be on the shared floor, so the new one is counted
        // from here.
        const size_t effects_before = floor->effect_objects.size();

        Hero hero(HeroClass_Warrior);
        prepare(hero);
        hero.current_hp = 0;
        hero.die();
        EXPECT_EQ(profile.dead, c.ends_game);
        EXPECT_EQ(os.file_exists(save), !c.ends_game);
        EXPECT_EQ(os.file_exists(thumb), !c.ends_game);
        EXPECT_EQ(profile.slot_name.empty(), c.ends_game);
        EXPECT_FALSE(hero.visible);
        EXPECT_FALSE(hero.draw_shadow);
        EXPECT_EQ(hero.get_current_action(), Action_Die);
        EXPECT_TRUE(turns.action_turn->is_held());
        screen.hero = nullptr; // the frames below update the hero once each, as the floor would
        // After 150 ms the lock still stands; after 1150 ms in all the action is over and has let
        // it go.
        run(hero, 150.0f);
        EXPECT_TRUE(turns.action_turn->is_held()) << "the die action is still playing";
        run(hero, 1000.0f);
        EXPECT_FALSE(turns.action_turn->is_held());

        ASSERT_EQ(floor->effect_objects.size(), effects_before + 1) << "the blood splat loops on";
        const Orvane::Object2d* splat = floor->effect_objects.back();
        EXPECT_FLOAT_EQ(splat->depth, Hero::BLOOD_SPLAT_DEPTH);
        EXPECT_EQ(splat->position, hero.get_bounds().get_center());
        bool remains = false;
        for (const GameObject* object : tile(2, 2)->objects)
            remains = remains || object->name == "death_remains";
        EXPECT_TRUE(remains);
        leave_floor(hero);
    }
}

TEST_F(HeroOnScreenTest, AFinishedStepEndsTheHerosTurnAndReleasesTheWait)
{
    Hero hero(HeroClass_Warrior);
    prepare(hero, 1, 1);
    // The target is two tiles away, so the walk still has a step to go when the first one ends.
    ASSERT_TRUE(screen.walk_hero_to(3, 1));
    ASSERT_EQ(turns.wait_turn->count, 1);
    run(hero, 1500.0f);
    EXPECT_EQ(hero.get_tile_position(), Orvane::Vector2<int>(2, 1));
    EXPECT_EQ(turns.wait_turn->count, 0);
    // One end of a turn takes one off the interval; a second end would show as 2 less.
    EXPECT_EQ(hero.hp_regen_left, Hero::DEFAULT_REGEN_INTERVAL - 1) << "the hero's turn ended once";
    EXPECT_TRUE(turns.auto_walk) << "a completed step keeps the walk going";
    EXPECT_TRUE(floor->is_tile_in_view(4, 1)) << "the view follows the step";

    // A step cut short ends the automatic walk.
    screen.on_hero_step_finished(&hero, false);
    EXPECT_FALSE(turns.auto_walk);
    // The count was already 0 before this second report, and must not fall below it.
    EXPECT_EQ(turns.wait_turn->count, 0);
    leave_floor(hero);
}
