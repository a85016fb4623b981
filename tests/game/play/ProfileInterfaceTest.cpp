// What the save keeps of the live interface: the main bar's selection (an item wins over an ability) and its
// chooser's row mode, read back into the record the in-game screen restores from.
#include "game/data/Database.h"
#include "game/data/EntityDefinition.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/world/Dungeon.h"
#include "game/world/FloorDescriptor.h"
#include "support/ScopedEnv.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Murkhollow;

namespace
{
// Sends the interface's state through a real save and load and checks the record that the load
// fills. The profile borrows the HUD fixture's hero for saving, while each load gives it a hero of
// its own. Ownership therefore alternates: the borrowed hero is detached before a load, and the
// loaded one is released before the next save or the teardown.
class ProfileInterfaceTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        data_home.emplace("XDG_DATA_HOME", temp.path() + "data");
        auto* warrior = new EntityDefinition();
        warrior->name = "hero_warrior";
        database.entities.push_back(warrior);
        profile = std::make_unique<Profile>();
        profile->slot_name = "bar";
        profile->hero = hero; // the fixture's hero, which the fixture lets go
        profile->current_floor = 0;
        auto* floor = new FloorDescriptor();
        floor->size = Orvane::Vector2<int>(1, 1);
        floor->grid.assign(1, 1);
        dungeon.floors.push_back(floor);
    }
    void TearDown() override
    {
        use_fixture_hero();
        // Detached so that destroying the profile cannot touch a hero that HudFixture::TearDown
        // still has to let go.
        profile->hero = nullptr;
        profile.reset();
        HudFixture::TearDown();
    }

    // The hero a load made goes; the fixture's hero is the one saved.
    void use_fixture_hero()
    {
        if (profile->hero != nullptr && profile->hero != hero)
            profile->hero->release();
        profile->hero = hero;
    }

    // The save's selection, read back through a load.
    const PendingRestore& saved_and_loaded()
    {
        // EXPECT rather than ASSERT, since GoogleTest's fatal checks only work in functions
        // returning void.
        EXPECT_TRUE(profile->save_game());
        if (profile->hero == hero)
            profile->hero = nullptr;
        EXPECT_TRUE(profile->load_game(profile->save_folder + "/bar.save"));
        return profile->pending_restore;
    }

    std::optional<TestSupport::ScopedEnv> data_home;
    Database database{Database::EMPTY};
    Dungeon dungeon;
    std::unique_ptr<Profile> profile;
};
} // namespace

TEST_F(ProfileInterfaceTest, SelectionAndRowModeComeFromTheMainBar)
{
    learn_spells(2);
    make_bar();
    // 1 differs from the 0 saved without an interface, so a default cannot pass for the bar's
    // value.
    chooser()->set_compact_rows(1);
    const PendingRestore& ability = saved_and_loaded();
    EXPECT_EQ(ability.selected_ability, "A");
    EXPECT_EQ(ability.selected_item, "");
    EXPECT_EQ(ability.compact_rows, 1);

    Item potion(ItemType_Drink);
    potion.name = "red_potion";
    bar->restore_item(&potion);
    // The load left its own hero in the profile; the fixture's has to return before saving again.
    use_fixture_hero();
    const PendingRestore& item = saved_and_loaded();
    EXPECT_EQ(item.selected_item, "red_potion") << "an item wins over the ability beside it";
    EXPECT_EQ(item.selected_ability, "");

    // Both the ability and the item are cleared, as either one left behind would be saved as the
    // selection.
    bar->select_ability(nullptr);
    container(Main_Bar::ABILITY_ACTION)->set_item(nullptr);
    chooser()->set_compact_rows(0);
    use_fixture_hero();
    const PendingRestore& none = saved_and_loaded();
    EXPECT_EQ(none.selected_item, "");
    EXPECT_EQ(none.selected_ability, "");
    EXPECT_EQ(none.compact_rows, 0);
}

TEST_F(ProfileInterfaceTest, WithoutTheInterfaceTheDefaultsAreSaved)
{
    // A leftover value in the record: getting 1.0 back shows that the save does not copy it and
    // that the load replaces it.
    profile->pending_restore.minimap_zoom = 3.0f;
    const PendingRestore& restored = saved_and_loaded();
    EXPECT_FALSE(restored.inventory_open);
    EXPECT_EQ(restored.minimap_zoom, 1.0f);
    EXPECT_EQ(restored.compact_rows, 0);
    EXPECT_TRUE(restored.inventory.empty());
    EXPECT_EQ(restored.selected_ability, "");
    EXPECT_EQ(restored.selected_item, "");
}
