/*
 * Checks a teleport cast at a tile while the run's interface is alive around the rules. The
 * fixture builds a floor from a text map, keeps the screen, alerts and turn handler in place, and
 * lets the test cast a spell from a hero. Refused casts are judged by the alert they raise and by
 * the hero staying put. The accepted one is judged by occupancy, sight and the timed effect left
 * on the floor.
 */
#include "game/rules/Ability.h"

#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "engine/graphics/Font.h"
#include "game/data/Database.h"
#include "game/gui/AdventureLog.h"
#include "game/gui/Gui_Alerts.h"
#include "game/play/GameScreen.h"
#include "game/rules/LiveObject.h"
#include "game/rules/TurnHandler.h"
#include "game/world/Effect.h"
#include "support/GuiTestResources.h"
#include "tests/game/rules/AbilityFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// What the game screen does for an ability: the tiles it reveals around a hero that lands somewhere. The rules'
// floor for abilities with the run's interface around it: the screen, the alerts, the adventure log, the turn
// handler and the animations. Creatures are released before the screen goes.
class AbilityOnScreenTest : public AbilityFixture
{
protected:
    AbilityOnScreenTest()
    {
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        alerts = std::make_unique<Gui_Alerts>(Vector2<float>(640, 480), 0.2f);
        screen.enter_scenes();
        // A fixed seed makes random draws repeat from run to run.
        Orvane::random_set_seed(20261215);
    }
    ~AbilityOnScreenTest() override
    {
        release_owned();
        screen.shutdown();
    }

    std::string alert_text() const { return alerts->get_text()->get_text(); }

    // Members are built from top to bottom, so alerts is still null while the screen is
    // constructed; the constructor body fills it before enter_scenes.
    Database database{Database::EMPTY};
    AdventureLog adventure_log;
    std::unique_ptr<Gui_Alerts> alerts;
    Orvane::AnimationManager animations;
    TurnHandler turns;
    GameScreen screen;
};
} // namespace

TEST_F(AbilityOnScreenTest, TeleportMovesTheUserOntoAWalkableTileAndRefreshesSight)
{
    build({
        "###########",
        "#@.......##",
        "#.########.",
        "#........#.",
        "###########",
    });
    // Sight starts blank, so the explored flags checked at the end come from the teleport.
    set_seen(false);
    LiveObject* hero = add_hero();
    add_creature(Creature_Enemy, 1, 3, "Rat");
    Spell blink;
    blink.damage_type = Damage_Teleport;

    struct Case
    {
        Vector2<int> tile;
        const char* why;
    };
    const Case refused[] = {{{9, 1}, "a wall"}, {{1, 3}, "an occupied tile"}, {{40, 1}, "off the floor"}};
    for (const Case& c : refused)
    {
        // Blanks the last message, so the text read below must come from this round's refusal.
        alerts->show_alert("", Alert_Info);
        EXPECT_FALSE(blink.apply_at_tile(hero, c.tile.x, c.tile.y)) << c.why;
        EXPECT_EQ(alert_text(), "You can't teleport to this position") << c.why;
        EXPECT_EQ(alerts->get_text()->color, Orvane::Color(250, 20, 20, 255)) << c.why;
        EXPECT_EQ(hero->tile, Vector2<int>(1, 1)) << c.why;
    }
    EXPECT_TRUE(floor->effect_objects.empty());

    // Column 7 of row 3 is open floor in the lower corridor, with (8, 3) beside it and the old
    // tile (1, 1) well away.
    ASSERT_TRUE(blink.apply_at_tile(hero, 7, 3));
    EXPECT_EQ(hero->tile, Vector2<int>(7, 3));
    EXPECT_EQ(tile(7, 3)->occupant, hero);
    EXPECT_EQ(tile(1, 1)->occupant, nullptr);
    EXPECT_EQ(hero->position, floor->tile_to_character_position(7, 3));
    EXPECT_TRUE(tile(7, 3)->explored);
    EXPECT_TRUE(tile(7, 3)->in_view);
    EXPECT_TRUE(tile(8, 3)->explored) << "the tiles around are explored too";
    EXPECT_FALSE(tile(2, 1)->explored) << "nothing is revealed around the old tile";
    ASSERT_EQ(floor->effect_objects.size(), 1u);
    auto* flash = dynamic_cast<Effect*>(floor->effect_objects[0]);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->get_mode(), Effect_Timed);
    EXPECT_FLOAT_EQ(flash->get_duration(), 700.0f);
    EXPECT_FLOAT_EQ(flash->depth, 0.1f);
    EXPECT_EQ(flash->position, hero->get_bounds().get_center());
    // The flash joins the fixture's owned list, which the destructor releases before it shuts the
    // screen down.
    owned.push_back(flash);
}
