/*
 * Switches the drawn pointer between its pictures. set_mode chooses the normal or attack picture,
 * and the mouse callbacks swap in the pressed one only in normal mode, so a click leaves the
 * attack picture alone.
 */
#include "game/gui/GameCursor.h"
#include "engine/input/Mouse.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
namespace
{
constexpr const char* SHEET = "cursor";
constexpr const char* NORMAL = "cursor";
constexpr const char* ATTACK = "cursor_attack";
constexpr const char* CLICK = "cursor_click";
} // namespace

GameCursor::GameCursor() : Sprite(SHEET, NORMAL)
{
    stop_animation();
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Profile::instance && Profile::instance->gamepad_mode)
        visible = false;
}

GameCursor::~GameCursor()
{
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->remove_listener(this);
}

void GameCursor::set_mode(int value)
{
    // Setting the same mode again, even every frame, must not replace the pressed picture while
    // the button is held.
    if (value == mode)
        return;
    mode = value;
    if (mode == MODE_ATTACK)
    {
        set_sprite(SHEET, ATTACK);
    }
    else if (mode == MODE_NORMAL)
    {
        stop_animation();
        set_sprite(SHEET, NORMAL);
    }
}

void GameCursor::on_mouse_pressed()
{
    if (mode != MODE_NORMAL)
        return;
    stop_animation();
    set_sprite(SHEET, CLICK);
}

void GameCursor::on_mouse_released()
{
    if (mode != MODE_NORMAL)
        return;
    stop_animation();
    set_sprite(SHEET, NORMAL);
}
} // namespace Murkhollow
