#pragma once

namespace Orvane
{
class GamePad;

// Told by the GamePadManager for every connected pad, every frame. Mind the names, which the game's menus rely on:
// on_button_released comes in a frame in which some button went DOWN, on_button_pressed in a frame in which some
// button went UP or a stick crossed its threshold. The listener asks the pad which button or direction it was.
// The pad is owned by the manager and only valid during the call.
class GamePadListener
{
public:
    virtual ~GamePadListener() = default;
    virtual void on_button_pressed(GamePad* pad) { (void)pad; }
    virtual void on_button_released(GamePad* pad) { (void)pad; }
    virtual void on_pad_update(GamePad* pad) { (void)pad; }

    bool input_paused = false;
};
} // namespace Orvane
