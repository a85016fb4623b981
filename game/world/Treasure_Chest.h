#pragma once
#include "game/world/ItemContainer.h"

#include <string>

namespace Murkhollow
{
// Keys a chest adds to its record after the container's.
namespace TreasureChestPropKeys
{
constexpr const char* CONTENTS = "contents";
constexpr const char* IS_OPEN = "is_open";
constexpr const char* IS_LOCKED = "is_locked";
constexpr const char* REQUIRED_KEY = "required_key";
} // namespace TreasureChestPropKeys

// A container that is opened rather than broken: it may want a key item from the hero's inventory, draws richer
// loot (a "rare" chest richer still) plus its custom loot, and stays where it is, showing its open image.
class Treasure_Chest : public ItemContainer
{
public:
    static constexpr const char* OPEN_SUFFIX = "_open";
    static constexpr const char* OPEN_SOUND = "ingame_chest_open";
    static constexpr const char* REGULAR = "regular";
    static constexpr const char* RARE = "rare";
    static constexpr float TEXT_MS = 1000.0f;

    Treasure_Chest(int slots, const std::string& sheet_name, const std::string& closed);

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;
    void generate_content() override;

    // The hero opens it: a locked chest wants its key from the inventory and stays shut without it. An open chest
    // does nothing.
    void use();
    void update_image();

    LootSettings chest_loot_settings() const;

    std::string closed_image;
    std::int32_t treasure_slots;
    bool is_locked = true; // a key is needed only when required_key names one
    std::string required_key;
    bool is_open = false;
    std::string contents = REGULAR;
};
} // namespace Murkhollow
