/*
 * Holds one item for the mouse and shows its picture in the interface scene. pick_up takes the
 * item and adds the sprite to the scene; clear, or the item's own destruction reported through
 * unlink, empties the clipboard and takes the sprite out again. The sprite is kept between items,
 * and both pointers can become null through unlink, so each use checks them.
 */
#include "game/play/ClipBoard.h"
#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "game/data/GameCamera.h"
#include "engine/input/Mouse.h"
#include "game/play/GameScreen.h"
#include "game/rules/Item.h"
#include "game/world/ItemGold.h"

namespace Murkhollow
{
ClipBoard* ClipBoard::instance = nullptr;

ClipBoard::ClipBoard() : sprite(new Orvane::Sprite())
{
    name = "Clipboard";
    sprite->name = "Clipboard Item Representation";
    // Whoever releases the sprite (the scene it is in going away) leaves `sprite` null.
    sprite->add_listener(this);
    instance = this;
}

ClipBoard::~ClipBoard()
{
    if (instance == this)
        instance = nullptr;
    if (sprite != nullptr)
    {
        // Needs the member still set, so it runs before the pointer is emptied. Emptying it before
        // the release means an unlink call arriving meanwhile finds no match.
        hide_sprite();
        Orvane::Sprite* owned = sprite;
        sprite = nullptr;
        owned->remove_listener(this);
        owned->release();
    }
    if (held != nullptr)
    {
        Item* owned = held;
        held = nullptr;
        owned->remove_listener(this);
        owned->release();
    }
}

bool ClipBoard::pick_up(Item* item, Orvane::Reference*)
{
    if (item == nullptr)
        return false;
    // Tested before the held check, so gold is collected even while another item is held.
    if (item->type == ItemType_Money)
    {
        const ItemGold* pile = dynamic_cast<const ItemGold*>(item);
        if (GameScreen::instance != nullptr)
            GameScreen::instance->collect_gold(pile != nullptr ? pile->get_amount() : 0);
        item->release();
        return true;
    }
    // The refused item is neither released nor listened to, so it stays with the caller.
    if (held != nullptr)
        return false;
    held = item;
    item->add_listener(this);
    GameScreen* screen = GameScreen::instance;
    // Without a sprite the item is still held, only with no picture.
    if (sprite == nullptr)
        return true;
    sprite->set_sprite(item->get_sheet_name(), item->get_area_name());
    // Matches the picture to the camera's zoom, or to 1 when there is no screen or camera.
    const float zoom = screen != nullptr && screen->camera != nullptr ? screen->camera->zoom : 1.0f;
    sprite->set_scale(zoom);
    sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    sprite->depth = SPRITE_DEPTH;
    if (Orvane::Mouse::instance != nullptr)
        sprite->position = Orvane::Mouse::instance->get_position();
    sprite->set_visible(true);
    if (screen != nullptr && screen->gui_scene != nullptr)
        screen->gui_scene->add_object(sprite);
    return true;
}

void ClipBoard::clear()
{
    if (held == nullptr)
        return;
    hide_sprite();
    // Ends the listening without releasing the item: once let go, its destruction must no longer
    // reach this clipboard.
    held->remove_listener(this);
    held = nullptr;
}

void ClipBoard::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == sprite)
        sprite = nullptr;
    // The null test matters when nothing is held: a null `other` would otherwise match `held` and
    // hide the sprite.
    if (other != nullptr && other == held)
    {
        held = nullptr;
        hide_sprite();
    }
    Orvane::Reference::unlink(other);
}

void ClipBoard::hide_sprite()
{
    if (sprite == nullptr)
        return;
    sprite->clear_texture();
    sprite->set_visible(false);
    GameScreen* screen = GameScreen::instance;
    if (screen != nullptr && screen->gui_scene != nullptr)
        screen->gui_scene->remove_object(sprite);
}
} // namespace Murkhollow
