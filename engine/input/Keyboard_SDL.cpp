/*
 * Maps SDL keycodes to the engine's key numbers without keeping any state. Runs of keys that are
 * consecutive on both sides are mapped by their offset from the first key, and the switch picks up
 * the rest one by one. Some SDL keys share one number, such as the main and the keypad Enter, so
 * the keyboard keeps one state for both and bindings cannot tell them apart.
 */
#include "engine/input/Keyboard_SDL.h"
#include "engine/input/KeyCode.h"

#include <SDL.h>

namespace Orvane
{
int Keyboard_SDL::translate_key(int sdl_keycode)
{
    if (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9)
        return KeyCode_D0 + (sdl_keycode - SDLK_0);
    // SDL names a letter key by its lower-case character whether or not Shift is held, so SDLK_c
    // gives KeyCode_A + 2 and Shift arrives as a key of its own.
    if (sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z)
        return KeyCode_A + (sdl_keycode - SDLK_a);
    // Stops at F12 because SDL's codes for F13 and up do not follow on from it; F13 to F15 have
    // cases below.
    if (sdl_keycode >= SDLK_F1 && sdl_keycode <= SDLK_F12)
        return KeyCode_F1 + (sdl_keycode - SDLK_F1);
    // SDL puts keypad 0 after 9, not before 1, so 0 cannot take part in this offset and has its
    // own case.
    if (sdl_keycode >= SDLK_KP_1 && sdl_keycode <= SDLK_KP_9)
        return KeyCode_NumPad1 + (sdl_keycode - SDLK_KP_1);

    switch (sdl_keycode)
    {
    case SDLK_BACKSPACE:
        return KeyCode_Back;
    case SDLK_TAB:
        return KeyCode_Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode_Enter;
    case SDLK_ESCAPE:
        return KeyCode_Escape;
    case SDLK_SPACE:
        return KeyCode_Space;
    case SDLK_QUOTEDBL:
    case SDLK_QUOTE:
        return KeyCode_Quote;
    // Keycodes follow the keyboard layout, so a layout with a parenthesis on an unshifted key
    // reports it directly.
    case SDLK_LEFTPAREN:
        return KeyCode_LeftParen;
    case SDLK_RIGHTPAREN:
        return KeyCode_RightParen;
    case SDLK_ASTERISK:
        return KeyCode_Asterisk;
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
        return KeyCode_Add;
    case SDLK_COMMA:
        return KeyCode_Comma;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
        return KeyCode_Subtract;
    case SDLK_PERIOD:
    case SDLK_KP_PERIOD:
        return KeyCode_Period;
    case SDLK_SLASH:
        return KeyCode_Slash;
    case SDLK_COLON:
        return KeyCode_Colon;
    case SDLK_SEMICOLON:
        return KeyCode_Semicolon;
    case SDLK_LESS:
        return KeyCode_Less;
    case SDLK_EQUALS:
        return KeyCode_Equals;
    case SDLK_GREATER:
        return KeyCode_Greater;
    case SDLK_QUESTION:
        return KeyCode_Question;
    case SDLK_LEFTBRACKET:
        return KeyCode_OpenBracket;
    case SDLK_BACKSLASH:
        return KeyCode_Backslash;
    case SDLK_RIGHTBRACKET:
        return KeyCode_CloseBracket;
    case SDLK_UNDERSCORE:
        return KeyCode_Underscore;
    case SDLK_BACKQUOTE:
        return KeyCode_Backquote;
    case SDLK_DELETE:
        return KeyCode_Delete;
    case SDLK_LGUI:
        return KeyCode_LeftWindows;
    case SDLK_RGUI:
        return KeyCode_RightWindows;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode_NumLock;
    case SDLK_CAPSLOCK:
        return KeyCode_CapsLock;
    case SDLK_F13:
        return KeyCode_F13;
    case SDLK_F14:
        return KeyCode_F14;
    case SDLK_F15:
        return KeyCode_F15;
    case SDLK_SCROLLLOCK:
        return KeyCode_ScrollLock;
    case SDLK_PAUSE:
        return KeyCode_Pause;
    case SDLK_INSERT:
        return KeyCode_Insert;
    case SDLK_HOME:
        return KeyCode_Home;
    case SDLK_PAGEUP:
        return KeyCode_PageUp;
    case SDLK_END:
        return KeyCode_End;
    case SDLK_PAGEDOWN:
        return KeyCode_PageDown;
    case SDLK_RIGHT:
        return KeyCode_Right;
    case SDLK_LEFT:
        return KeyCode_Left;
    case SDLK_DOWN:
        return KeyCode_Down;
    case SDLK_UP:
        return KeyCode_Up;
    // Unlike keypad plus, minus, period and Enter, these do not share a case with a main key.
    case SDLK_KP_DIVIDE:
        return KeyCode_NumPadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode_NumPadMultiply;
    case SDLK_KP_EQUALS:
        return KeyCode_NumPadEquals;
    case SDLK_KP_0:
        return KeyCode_NumPad0;
    case SDLK_LCTRL:
        return KeyCode_LeftControl;
    case SDLK_LSHIFT:
        return KeyCode_LeftShift;
    case SDLK_LALT:
        return KeyCode_LeftAlt;
    case SDLK_RCTRL:
        return KeyCode_RightControl;
    case SDLK_RSHIFT:
        return KeyCode_RightShift;
    case SDLK_RALT:
        return KeyCode_RightAlt;
    // The 0 returned here is a valid index for the keyboard, so unmapped keys share one slot and
    // still count as a held key.
    default:
        return KeyCode_None;
    }
}
} // namespace Orvane
