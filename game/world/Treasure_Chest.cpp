/*
 * Runs a chest from its stored record to its opening. The record restores its lock, its key name
 * and its open state; use then checks the key, spends it, fills the chest, scatters the content
 * and springs the trap it inherits. Loot is drawn only once, guarded by gen_content, and the
 * sprite is always rebuilt from closed_image and the open state.
 */
#include "game/world/Treasure_Chest.h"

#include "game/data/AchievementId.h"
#include "game/data/Database.h"
#include "game/data/GameSound.h"
#include "game/data/ItemDefinition.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/rules/Inventory.h"
#include "game/rules/Item.h"
#include "game/rules/RunEvents.h"
#include "game/world/CharacterIndications.h"
#include "game/world/DungeonProp.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr const char* STAT_CHESTS_UNLOCKED = "ChestsUnlocked";
constexpr const char* STAT_CHESTS_OPENED = "ChestsOpened";

void show_text(IndicationKind kind, GameObject* over, const std::string& text)
{
    RunEvents::get().show_floating_text(kind, over, text, Treasure_Chest::TEXT_MS);
}
} // namespace

Treasure_Chest::Treasure_Chest(int slots, const std::string& sheet_name, const std::string& closed)
    : ItemContainer(sheet_name, closed, closed, false), closed_image(closed), treasure_slots(slots)
{
    type = Object_TreasureChest;
    set_sprite(sheet, closed_image);
}

LootSettings Treasure_Chest::chest_loot_settings() const
{
    LootSettings settings;
    const bool rare = contents == RARE;
    // With 3 slots a regular chest asks for 2 to 3 items and a rare one for exactly 3; with 1 slot
    // both ask for 1.
    settings.min_count = rare ? std::max(treasure_slots, 1) : std::max(treasure_slots - 1, 1);
    settings.max_count = treasure_slots;
    settings.gold = true;
    settings.equipment = true;
    settings.books = true;
    settings.rich = rare;
    return settings;
}

void Treasure_Chest::generate_content()
{
    if (gen_content)
        return;
    // Set before anything is drawn, so a repeated call adds no second load of loot.
    gen_content = true;
    const LootSettings settings = chest_loot_settings();
    for (Item* item : generate_container_loot(this, &settings))
        items.push_back(item);
    if (Database::instance == nullptr)
        return;
    for (const std::string& loot_name : custom_loot)
    {
        if (Item* item = Database::instance->create_item(loot_name))
            items.push_back(item);
    }
}

void Treasure_Chest::use()
{
    if (is_open)
        return;
    // A locked chest whose required_key is empty skips this block and opens with is_locked still
    // true.
    if (is_locked && !required_key.empty())
    {
        Item* key = Inventory::current() != nullptr ? Inventory::current()->find(required_key) : nullptr;
        if (key == nullptr)
        {
            // The message shows the key's label; without a definition the raw key name goes
            // through the translator instead.
            const ItemDefinition* definition =
                Database::instance != nullptr ? Database::instance->find_item_def(required_key) : nullptr;
            const std::string& untranslated = definition != nullptr ? definition->label : required_key;
            const std::string key_label = translated(untranslated);
            show_text(Indication_Unique, this, fill_text(TextId_Needs, {key_label}));
            return;
        }
        // Shown first because it reads the label of the key, which may be released just below.
        show_text(Indication_Notice, this, fill_text(TextId_UsedAbility, {key->label}));
        // A key from a stack is spent one at a time; the last one goes with its stack.
        if (key->stackable)
        {
            key->take_from_stack(1, nullptr);
            if (key->stack_count <= 0)
                key->release();
        }
        else
        {
            key->release();
        }
        is_locked = false;
        RunEvents::get().count_achievement(Achievement_UnlockChest, 1);
        RunEvents::get().count_lifetime_statistic(STAT_CHESTS_UNLOCKED);
    }

    RunEvents::get().count_lifetime_statistic(STAT_CHESTS_OPENED);
    GameSound::play(OPEN_SOUND);

    is_open = true;
    // The order matters: the items must exist before they are scattered, and is_open is already
    // true, so a nested use returns at once.
    generate_content();
    scatter_contents();
    trigger(tile);
    set_sprite(sheet, closed_image + OPEN_SUFFIX);
}

void Treasure_Chest::update_image()
{
    set_sprite(sheet, is_open ? closed_image + OPEN_SUFFIX : closed_image);
}

void Treasure_Chest::fill_prop(DungeonProp& out)
{
    using namespace TreasureChestPropKeys;
    ItemContainer::fill_prop(out);
    out.add(CONTENTS, contents.c_str());
    out.add(IS_OPEN, is_open ? "1" : "0");
    out.add(IS_LOCKED, is_locked ? "1" : "0");
    // The key name is stored only with a lock, and update_from_prop asks for it only when the
    // record has a lock entry.
    if (is_locked)
        out.add(REQUIRED_KEY, required_key.c_str());
}

void Treasure_Chest::update_from_prop(const DungeonProp& prop)
{
    using namespace TreasureChestPropKeys;
    ItemContainer::update_from_prop(prop);
    prop.get_string(CONTENTS, contents);
    // A record without one of these keys leaves the matching field as it was.
    int value = 0;
    if (prop.get_int(IS_OPEN, value))
        is_open = value == 1;
    if (prop.get_int(IS_LOCKED, value))
    {
        is_locked = value == 1;
        prop.get_string(REQUIRED_KEY, required_key);
    }
    // The open state may just have changed, so the picture is chosen again.
    update_image();
}
} // namespace Murkhollow
