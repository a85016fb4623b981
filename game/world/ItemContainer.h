#pragma once
#include "game/world/GameObject.h"

#include <string>

namespace Murkhollow
{
// Barrels, crates and the like: a floor object that breaks open once, shows its broken image and may then be
// walked over. Attacks break the ones that require weapons; bumping into or stepping onto the others opens them.
// Its contents, traps and the loot they spill come with the map objects that need them.
class ItemContainer : public GameObject
{
public:
    ItemContainer(const std::string& sheet_name, const std::string& intact, const std::string& broken,
                  bool destroyed_value);
    ~ItemContainer() override = default;
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    bool is_walkable() const override;
    bool is_interactive() const override;
    virtual bool is_destroyed() const { return destroyed; }
    // Breaks it open; a container already broken stays as it is.
    virtual void open();
    virtual void play_break_sound();

    bool destroyed;
    std::string sheet;
    std::string intact_image;
    std::string broken_img;
    std::string break_sound;
    bool walkable_after = true;
    bool require_weapons = true; // only attacks break it
};
} // namespace Murkhollow
