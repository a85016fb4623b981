#pragma once
#include "engine/core/Sprite.h"
#include "engine/input/MouseListener.h"

namespace Murkhollow
{
// The mouse pointer the game draws itself (the engine hides the system one): a normal, a pressed and an attack
// picture. Its owner moves it to the pointer every frame and picks the mode; the cursor listens to the Mouse for
// the pressed picture from construction to destruction.
class GameCursor : public Orvane::Sprite, public Orvane::MouseListener
{
public:
    static constexpr int MODE_NORMAL = 0;
    static constexpr int MODE_ATTACK = 1;

    GameCursor();
    ~GameCursor() override;
    GameCursor(const GameCursor&) = delete;
    GameCursor& operator=(const GameCursor&) = delete;

    void set_mode(int value);
    int get_mode() const { return mode; }

    void on_mouse_pressed() override;
    void on_mouse_released() override;

private:
    int mode = MODE_NORMAL;
};
} // namespace Murkhollow
