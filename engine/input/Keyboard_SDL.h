#pragma once

namespace Orvane
{
// SDL's side of the keyboard: the translation of SDL keycodes into the engine's KeyCode numbers.
// The table is fixed: key bindings are stored as the resulting numbers.
class Keyboard_SDL
{
public:
    // sdl_keycode is an SDL_Keycode (SDLK_*); keys without a mapping, print screen among them, give 0.
    static int translate_key(int sdl_keycode);
};
} // namespace Orvane
