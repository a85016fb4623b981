// The map objects of the committed content, built as a floor builds them from their records, used by the hero as a
// player uses them: a step with the walking key onto or into each. What each does to the hero, and what the player
// is told of it (the sound, the text over the hero, the log line).
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/gui/DialogBalloon.h"
#include "game/rules/StatusEffect.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"
#include "game/world/ResourceFountain.h"
#include "game/world/Shrine.h"
#include "game/world/Treasure_Chest.h"
#include "support/RecordingSounds.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
const std::string CONTENT = std::string(MKH_SOURCE_DIR) + "/GameResources";

class MapObjectsOnScreenTest : public GameScreenPlayFixture
{
protected:
    MapObjectsOnScreenTest()
    {
        resources.set_root_folder(CONTENT);
        localization.set_language("english");
        EXPECT_TRUE(database.load_status_effects());
        EXPECT_TRUE(database.load_objects());
        EXPECT_TRUE(database.load_dictionary());
        hero->base_stats[Stat_Mana] = 40;
        hero->base_stats[Stat_Sneakiness] = 0;
    }
    ~MapObjectsOnScreenTest() override { release_built(); }

    // The floor builds the record's object on the tile right of the hero.
    GameObject* build_right_of_hero(ObjectType type, const char* name)
    {
        const Vector2<int> at = hero_tile() + Vector2<int>(1, 0);
        auto* prop = new DungeonProp(type, name);
        prop->tile = at;
        descriptor.props.push_back(prop);
        floor->build_objects(&descriptor);
        for (DungeonProp* made : descriptor.props)
            delete made;
        descriptor.props.clear();
        for (GameObject* object : tile(at)->objects)
        {
            if (object->get_type() == type)
            {
                built.push_back(object);
                return object;
            }
        }
        return nullptr;
    }

    // The objects the floor made go before the fixture empties the tiles.
    void release_built()
    {
        for (GameObject* object : built)
        {
            const Vector2<int> at = object->get_tile_position();
            auto& stack = tile(at)->objects;
            // Not every object has the floor listening (a teleport pad has not): each is taken off its tile first.
            if (std::find(stack.begin(), stack.end(), object) == stack.end())
                continue;
            floor->remove_object_at(at.x, at.y, object);
            object->release();
        }
        built.clear();
        // So do the items a chest or a barrel scattered: the next case lays the floor out anew.
        for (const auto& column : floor->tiles)
            for (Tile* t : column)
                for (GameObject* lying : std::vector<GameObject*>(t->objects))
                    if (lying->get_type() == Object_Item)
                        lying->release();
    }

    std::vector<std::string> texts_over(GameObject* owner) const
    {
        std::vector<std::string> out;
        const CharacterIndications* layer = screen.get_indications();
        for (int i = 0; layer != nullptr && i < layer->get_count(); ++i)
            if (layer->get_indication(i)->owner == owner)
                out.push_back(layer->get_indication(i)->text);
        return out;
    }

    Database database{Database::EMPTY};
    Localization localization;
    TestSupport::RecordingSounds sounds{{{"fx",
                                          {"ingame_shrine_activate", "trap_spikes", "ingame_resource_fountain",
                                           "ingame_chest_open", "object_break_wood", "attack_sword"}}}};
    GameSound game_sound;
    DialogSystem balloons;
    std::vector<GameObject*> built;
};

TEST_F(MapObjectsOnScreenTest, EachObjectDoesWhatItsKindDoesAndTellsThePlayer)
{
    struct Case
    {
        const char* what;
        ObjectType type;
        const char* name;
        bool hero_steps_on; // the walking key takes the hero onto the object's tile
        int hp_change;      // sign of the change of the hero's hit points, or EITHER
        int mana_change;    // sign of the change of the hero's mana
        bool gets_effect;   // the hero is under one more status effect
        const char* sound;  // the sound the use starts ("" none)
        int text_over_hero; // 1 a floating text over the hero, 0 none, or EITHER
        bool log_line;
        bool hero_speaks;
    };
    // A shrine's blessing restores hit points, which the hero is shown; its luck does not. Which one comes is random.
    constexpr int EITHER = 9;
    const Case cases[] = {
        {"a golden shrine, stepped onto", Object_Shrine, "shrine", true, EITHER, 0, true, "fx/ingame_shrine_activate",
         EITHER, true, false},
        {"a blood shrine, stepped onto", Object_Shrine, "shrine_of_blood", true, EITHER, 0, true,
         "fx/ingame_shrine_activate", EITHER, true, false},
        {"spikes, stepped onto", Object_Hazard, "hazard_spikes", true, -1, 0, false, "fx/trap_spikes", 1, false, false},
        {"a trap, stepped onto", Object_Hazard, "hazard_trap", true, -1, 0, false, "fx/trap_spikes", 1, false, false},
        {"a fountain of life, bumped into", Object_Fountain, "fountain_hp", false, 1, 0, false,
         "fx/ingame_resource_fountain", 1, true, false},
        {"a fountain of magic, bumped into", Object_Fountain, "fountain_mana", false, 0, 1, false,
         "fx/ingame_resource_fountain", 1, false, false},
        {"a wooden chest, bumped into", Object_TreasureChest, "chest_wood", false, 0, 0, false, "fx/ingame_chest_open",
         0, false, false},
        {"a teleport pad without a twin, stepped onto", Object_TeleportPad, "teleport_pad", true, 0, 0, false, "", 0,
         false, true},
        {"a barrel, bumped into", Object_ItemContainer, "barrel", false, 0, 0, false, "fx/object_break_wood", 0, false,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        start({"#######", //
               "#.....#", //
               "#..@..#", //
               "#.....#", //
               "#######"});
        hero->current_hp = 50;
        hero->current_mana = 10;
        for (const char* effect : {Shrine::EFFECT_BLESSING, Shrine::EFFECT_LUCK})
            hero->remove_status_effect(effect);
        // What the hero said in the case before has had its time.
        if (auto* words = dynamic_cast<DialogBalloon*>(hero->balloon))
        {
            float long_after = 10000.0f;
            words->update(long_after);
        }
        GameObject* object = build_right_of_hero(c.type, c.name);
        ASSERT_NE(object, nullptr) << "the floor built no " << c.name;
        const Vector2<int> from = hero_tile();
        const size_t log_lines = log_box->get_lines().size();
        const size_t effects = hero->status_effects.size();
        sounds.take_started();

        tap(SDLK_d);
        settle();
        for (int i = 0; i < 40; ++i)
            tick();

        const Vector2<int> expected = c.hero_steps_on ? object->get_tile_position() : from;
        EXPECT_EQ(hero_tile(), expected) << "the hero stands at " << hero_tile().x << ", " << hero_tile().y;
        if (c.hp_change != EITHER)
        {
            EXPECT_EQ((hero->current_hp > 50) - (hero->current_hp < 50), c.hp_change) << hero->current_hp << " HP";
        }
        EXPECT_EQ((hero->current_mana > 10) - (hero->current_mana < 10), c.mana_change)
            << hero->current_mana << " mana";
        EXPECT_EQ(hero->status_effects.size(), effects + (c.gets_effect ? 1u : 0u));
        const std::vector<std::string> started = sounds.take_started();
        if (*c.sound != '\0')
        {
            EXPECT_NE(std::find(started.begin(), started.end(), c.sound), started.end()) << "no " << c.sound;
        }
        if (c.text_over_hero != EITHER)
        {
            EXPECT_EQ(texts_over(hero).empty() ? 0 : 1, c.text_over_hero);
        }
        EXPECT_EQ(log_box->get_lines().size() > log_lines, c.log_line);
        EXPECT_EQ(hero->balloon != nullptr, c.hero_speaks);
        release_built();
    }
}
} // namespace
