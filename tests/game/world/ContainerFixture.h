#pragma once
// A drawn floor with what opening a container or a chest reaches in the model: the content's items, its English
// texts and a monster theme, the loot crafter and the animations. What the containers tell the player and the
// player's records goes to whichever RunEvents the test registers. Containers made here go onto the floor;
// whatever is on the floor when a test ends (containers, the loot they spilled, the monsters a trap called) is
// released before the floor goes.
#include "engine/core/AnimationManager.h"
#include "engine/core/Random.h"
#include "game/data/AssetsCrafter.h"
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/data/FloorTheme.h"
#include "game/data/Localization.h"
#include "game/rules/Item.h"
#include "game/rules/LiveObject.h"
#include "game/world/ItemContainer.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"
#include "support/RecordingGfx.h"
#include "tests/game/world/FloorMapFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class ContainerFixture : public FloorMapFixture
{
protected:
    static constexpr const char* THEME = "crypt";
    // Loot of level 0, so that floor 0 finds it; the keys are never drawn, and "plans" is an item no factory makes.
    static constexpr const char* ITEMS = R"(<item name="gold" type="money" label_name="Gold" item_lvl="0"/>
<item name="potion" type="drink" stackable="1" label_name="Potion" item_lvl="0"/>
<item name="pebble" type="regular" label_name="Pebble" item_lvl="0"/>
<item name="idol" type="treasure" label_name="Idol" item_lvl="0"/>
<item name="iron_key" type="key" stackable="1" label_name="Iron key" prob="0"/>
<item name="bone_key" type="key" label_name="Bone key" prob="0"/>
<item name="plans" type="equipment" label_name="Plans" prob="0"/>)";
    // The English lines of the texts containers and chests show.
    static constexpr const char* ENGLISH = R"(<lines><line original="Needs">Needs %s</line>
<line original="Used">Used %s</line><line original="EMPTY">EMPTY</line>
<line original="Disarmed trap">Disarmed trap</line><line original="Trap triggered!">Trap triggered!</line>
<line original="Iron key">Key of iron</line><line original="Bone key">Key of bone</line></lines>)";

    ContainerFixture()
    {
        using namespace Murkhollow;
        gfx.set_back_buffer(640, 480);
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream(temp / "database/items_db.xml") << ITEMS;
        database.load_items();
        // After the items, whose labels would otherwise be translated too; the language loads outside a run and
        // without reloading the content.
        std::ofstream(temp / "database/lang/english.lang") << ENGLISH;
        Database::instance = nullptr;
        localization = std::make_unique<Localization>();
        Database::instance = &database;
        for (const char* monster : {"rat", "imp"})
        {
            auto* definition = new EntityDefinition();
            definition->name = monster;
            definition->kind = Creature_Enemy;
            database.entities.push_back(definition);
        }
        auto* theme = new FloorTheme();
        theme->name = THEME;
        theme->monsters = {FloorMonster{"rat", nullptr, 90, nullptr}, FloorMonster{"imp", nullptr, 30, nullptr}};
        database.floor_themes.push_back(theme);
        Orvane::random_set_seed(20261215);
    }

    ~ContainerFixture() override { release_floor_contents(); }

    // Lays the map out on the crypt theme.
    void build_floor(const std::vector<std::string>& rows)
    {
        release_floor_contents();
        build(rows);
        descriptor.theme_name = THEME;
    }

    // A container on tile (x, y) that hides no trap of its own; the floor holds it.
    Murkhollow::ItemContainer* add_container(int x, int y)
    {
        auto* container = new Murkhollow::ItemContainer(SHEET, "door", "door_open", false);
        place(container, x, y);
        return container;
    }
    Murkhollow::Treasure_Chest* add_chest(int x, int y, int slots)
    {
        auto* chest = new Murkhollow::Treasure_Chest(slots, SHEET, "door");
        place(chest, x, y);
        return chest;
    }

    Murkhollow::Item* make_item(const std::string& item_name, int count = 1)
    {
        Murkhollow::Item* item = database.create_item(item_name);
        EXPECT_NE(item, nullptr) << item_name;
        if (item != nullptr && count > 1)
            item->add_to_stack(count - 1);
        return item;
    }

    // The items lying on the floor, with their tiles.
    std::vector<Murkhollow::Item*> items_on_floor() const
    {
        std::vector<Murkhollow::Item*> found;
        for (auto& column : floor->tiles)
            for (Murkhollow::Tile* t : column)
                for (Murkhollow::GameObject* object : t->objects)
                    if (auto* item = dynamic_cast<Murkhollow::Item*>(object))
                        found.push_back(item);
        return found;
    }

    void run_animations(float ms)
    {
        for (float done = 0.0f; done < ms; done += 50.0f)
            animations.update(50.0f);
    }

    RecordingGfx gfx;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
    Murkhollow::AssetsCrafter crafter;
    std::unique_ptr<Murkhollow::Localization> localization;
    Orvane::AnimationManager animations;

private:
    void place(Murkhollow::ItemContainer* container, int x, int y)
    {
        container->armed = false;
        container->set_tile_position(x, y);
        ASSERT_TRUE(floor->put_object_on_tile(container, x, y));
    }

    // Everything on the tiles that the map itself did not put there, and every occupant a trap called.
    void release_floor_contents()
    {
        std::vector<Orvane::Reference*> leftovers;
        for (auto& column : floor->tiles)
        {
            for (Murkhollow::Tile* t : column)
            {
                for (Murkhollow::GameObject* object : t->objects)
                {
                    const bool from_map = std::any_of(objects.begin(), objects.end(),
                                                      [object](const auto& own) { return own.get() == object; });
                    if (!from_map)
                        leftovers.push_back(object);
                }
                if (t->occupant != nullptr && dynamic_cast<Murkhollow::LiveObject*>(t->occupant) != nullptr)
                    leftovers.push_back(t->occupant);
            }
        }
        for (Orvane::Reference* leftover : leftovers)
            leftover->release();
    }
};
