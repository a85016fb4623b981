#pragma once
#include "engine/core/Reference.h"

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
class Item;

// The one item the player is moving with the mouse between inventory cells, equipment slots and the floor, shown
// under the pointer in the in-game screen's interface scene. The in-game screen makes it when a run is entered and
// releases it when the run is left; reached through ClipBoard::instance meanwhile. Owns its sprite and the held
// item (released with the clipboard); the item and the clipboard listen to each other, so an item destroyed
// elsewhere empties it.
class ClipBoard : public Orvane::Reference
{
public:
    static ClipBoard* instance;
    static constexpr float SPRITE_DEPTH = 0.11f;

    ClipBoard();
    ~ClipBoard() override;
    ClipBoard(const ClipBoard&) = delete;
    ClipBoard& operator=(const ClipBoard&) = delete;

    bool is_holding() const { return held != nullptr; }
    // Gold is never held: its amount goes to the player at once and the item is released; true. Otherwise false
    // while another item is held (nothing changes), else the item is held and shown at the pointer.
    bool pick_up(Item* item, Orvane::Reference* container);
    // Lets go of the held item, which the caller places wherever it goes; the sprite leaves the scene.
    void clear();
    void unlink(Orvane::Reference* other) override;

    Item* get_held() const { return held; }
    Orvane::Sprite* get_sprite() const { return sprite; }

private:
    // The sprite leaves the interface scene and shows nothing.
    void hide_sprite();

    Item* held = nullptr;
    Orvane::Sprite* sprite = nullptr;
};
} // namespace Murkhollow
