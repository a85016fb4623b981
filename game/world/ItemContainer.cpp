#include "game/world/ItemContainer.h"

#include "game/data/GameSound.h"

namespace Murkhollow
{
ItemContainer::ItemContainer(const std::string& sheet_name, const std::string& intact, const std::string& broken,
                             bool destroyed_value)
    : GameObject(Object_ItemContainer), destroyed(destroyed_value), sheet(sheet_name), intact_image(intact),
      broken_img(broken)
{
    walkable = false;
    set_sprite(sheet, destroyed ? broken_img : intact_image);
}

bool ItemContainer::is_walkable() const
{
    return (destroyed && walkable_after) || walkable;
}

bool ItemContainer::is_interactive() const
{
    return !destroyed;
}

void ItemContainer::open()
{
    if (destroyed)
        return;
    destroyed = true;
    set_sprite(sheet, broken_img);
    play_break_sound();
}

void ItemContainer::play_break_sound()
{
    if (!break_sound.empty() && GameSound::instance != nullptr)
        GameSound::instance->play_effect(break_sound, false);
}
} // namespace Murkhollow
