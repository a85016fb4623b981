/*
 * Sends SDL key events through the pump into the Keyboard and checks key codes, names, held and
 * just-changed keys, typed characters and the calls listeners get. Events take effect in two
 * steps: the pump gathers them, and the frame compares what is now held with the frame before.
 * That is why most tests push keys, call pump_and_frame and only then look. KeyRecorder writes the
 * calls down as letters, so "pd" means a press followed by the call for keys being down.
 */
#include "engine/input/Keyboard.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/Keyboard_SDL.h"
#include "tests/engine/input/SdlInputHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orvane;

namespace
{
// Appends one letter per call: p pressed, r released, d down.
struct KeyRecorder : KeyboardListener
{
    void on_key_pressed() override { record('p'); }
    void on_key_released() override { record('r'); }
    void on_key_down() override { record('d'); }
    // Stores the letter first, then runs the pending action, so a change to the listener list
    // takes place while the keyboard is still walking it.
    void record(char c)
    {
        calls += c;
        if (action)
        {
            // Cleared before it runs, so the next call does not repeat the action.
            std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    // Empties the record, so each comparison covers the calls since the last one.
    std::string take()
    {
        std::string result = calls;
        calls.clear();
        return result;
    }

    std::string calls;
    std::function<void()> action;
};

// One SDL key and the engine's key code for it. Several SDL keys may share a code, as Return and
// the keypad's Enter share 13.
struct KeyCase
{
    SDL_Keycode sdl;
    int key;
};

// Every SDL key the engine maps, and a few it does not.
const KeyCase KEY_TABLE[] = {
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_KP_ENTER, 13},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},
    {SDLK_QUOTEDBL, 222},
    {SDLK_QUOTE, 222},
    {SDLK_LEFTPAREN, 255},
    {SDLK_RIGHTPAREN, 256},
    {SDLK_ASTERISK, 257},
    {SDLK_PLUS, 107},
    {SDLK_KP_PLUS, 107},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 109},
    {SDLK_KP_MINUS, 109},
    {SDLK_PERIOD, 190},
    {SDLK_KP_PERIOD, 190},
    {SDLK_SLASH, 265},
    {SDLK_0, 48},
    {SDLK_1, 49},
    {SDLK_2, 50},
    {SDLK_3, 51},
    {SDLK_4, 52},
    {SDLK_5, 53},
    {SDLK_6, 54},
    {SDLK_7, 55},
    {SDLK_8, 56},
    {SDLK_9, 57},
    {SDLK_COLON, 261},
    {SDLK_SEMICOLON, 186},
    {SDLK_LESS, 262},
    {SDLK_EQUALS, 264},
    {SDLK_GREATER, 263},
    {SDLK_QUESTION, 191},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 226},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_UNDERSCORE, 1},
    {SDLK_BACKQUOTE, 266},
    {SDLK_a, 65},
    {SDLK_b, 66},
    {SDLK_c, 67},
    {SDLK_d, 68},
    {SDLK_e, 69},
    {SDLK_f, 70},
    {SDLK_g, 71},
    {SDLK_h, 72},
    {SDLK_i, 73},
    {SDLK_j, 74},
    {SDLK_k, 75},
    {SDLK_l, 76},
    {SDLK_m, 77},
    {SDLK_n, 78},
    {SDLK_o, 79},
    {SDLK_p, 80},
    {SDLK_q, 81},
    {SDLK_r, 82},
    {SDLK_s, 83},
    {SDLK_t, 84},
    {SDLK_u, 85},
    {SDLK_v, 86},
    {SDLK_w, 87},
    {SDLK_x, 88},
    {SDLK_y, 89},
    {SDLK_z, 90},
    {SDLK_DELETE, 46},
    {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_CAPSLOCK, 20},
    {SDLK_F1, 112},
    {SDLK_F2, 113},
    {SDLK_F3, 114},
    {SDLK_F4, 115},
    {SDLK_F5, 116},
    {SDLK_F6, 117},
    {SDLK_F7, 118},
    {SDLK_F8, 119},
    {SDLK_F9, 120},
    {SDLK_F10, 121},
    {SDLK_F11, 122},
    {SDLK_F12, 123},
    {SDLK_F13, 124},
    {SDLK_F14, 125},
    {SDLK_F15, 126},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_PAUSE, 19},
    {SDLK_INSERT, 45},
    {SDLK_HOME, 36},
    {SDLK_PAGEUP, 33},
    {SDLK_END, 35},
    {SDLK_PAGEDOWN, 34},
    {SDLK_RIGHT, 39},
    {SDLK_LEFT, 37},
    {SDLK_DOWN, 40},
    {SDLK_UP, 38},
    {SDLK_KP_DIVIDE, 258},
    {SDLK_KP_MULTIPLY, 259},
    {SDLK_KP_EQUALS, 260},
    {SDLK_KP_1, 97},
    {SDLK_KP_2, 98},
    {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},
    {SDLK_KP_5, 101},
    {SDLK_KP_6, 102},
    {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},
    {SDLK_KP_9, 105},
    {SDLK_KP_0, 96},
    {SDLK_LCTRL, 162},
    {SDLK_LSHIFT, 160},
    {SDLK_LALT, 164},
    {SDLK_RCTRL, 163},
    {SDLK_RSHIFT, 161},
    {SDLK_RALT, 165},
    // Unmapped keys all read as 0.
    {SDLK_PRINTSCREEN, 0},
    {SDLK_F16, 0},
    {SDLK_AMPERSAND, 0},
    {SDLK_KP_COMMA, 0},
    {SDLK_MENU, 0},
    {SDLK_UNKNOWN, 0},
};

class KeyboardTest : public TestSupport::SdlInputHarness
{
protected:
    // Looked up on each call, not kept in the fixture.
    Keyboard& keyboard() { return *Keyboard::instance; }
};
} // namespace

TEST_F(KeyboardTest, EverySdlKeyArrivesAsItsKeyCode)
{
    for (const KeyCase& c : KEY_TABLE)
    {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl) + std::string(" -> ") + std::to_string(c.key));
        // The translation is checked on its own first, then the same key goes the whole way
        // through the event queue, so a failure shows which half is wrong.
        EXPECT_EQ(Keyboard_SDL::translate_key(c.sdl), c.key);

        push_key(c.sdl, true);
        pump_and_frame();
        EXPECT_TRUE(keyboard().is_key_just_pressed(c.key));
        // Holds for the unmapped keys as well: they are not dropped but arrive as key 0 and count
        // as held.
        EXPECT_EQ(keyboard().get_held_keys(), std::vector<int>({c.key}));

        // Each key is released before the next row. Rows that share a code, and the list of
        // exactly one held key, depend on it.
        push_key(c.sdl, false);
        pump_and_frame();
        EXPECT_TRUE(keyboard().is_key_just_released(c.key));
        EXPECT_TRUE(keyboard().get_held_keys().empty());
        EXPECT_EQ(keyboard().get_held_count(), 0);
    }
}

TEST_F(KeyboardTest, KeyNames)
{
    struct NameCase
    {
        int key;
        const char* name;
    };
    // A code without a name gives "?", which is also the real name of 191, so the result alone
    // cannot tell the two apart. The rows at -1 and 267 check that codes outside the table are
    // answered the same way.
    const NameCase CASES[] = {
        {8, "Back"},
        {13, "Enter"},
        {27, "Escape"},
        {32, "Space"},
        {33, "Page Up"},
        {34, "Page Down"},
        {37, "Left"},
        {40, "Down"},
        {44, "PrintScreen"},
        {47, "Help"},
        {48, "0"},
        {57, "9"},
        {65, "A"},
        {90, "Z"},
        {91, "Left Windows"},
        {95, "Sleep"},
        {96, "Numpad 0"},
        {105, "Numpad 9"},
        {108, "|"},
        {110, ","},
        {112, "F1"},
        {123, "F12"},
        {135, "F24"},
        {144, "NumLock"},
        {160, "L Shift"},
        {165, "R Alt"},
        {187, "+"},
        {191, "?"},
        {192, "~"},
        {226, "\\"},
        {255, "("},
        {259, "*"},
        {264, "="},
        {265, "/"},
        // No name: the engine's own numbers for ; ' ` _ and everything in the gaps or out of range.
        {186, "?"},
        {222, "?"},
        {266, "?"},
        {1, "?"},
        {0, "?"},
        {58, "?"},
        {136, "?"},
        {-1, "?"},
        {267, "?"},
    };
    for (const NameCase& c : CASES)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Keyboard::key_name(c.key), c.name);
    }
}

// The keyboard compares frames, not events. A key that goes down and up before the frame looks the
// same as one never touched, so a very short tap is lost.
TEST_F(KeyboardTest, DownAndUpWithinOnePumpIsNeverSeen)
{
    KeyRecorder recorder;
    keyboard().add_listener(&recorder);
    push_key(SDLK_a, true);
    push_key(SDLK_a, false);
    pump_and_frame();
    EXPECT_FALSE(keyboard().is_key_just_pressed(KeyCode_A));
    EXPECT_EQ(keyboard().get_held_count(), 0);
    EXPECT_EQ(recorder.take(), "");
}

// Listeners are told about the number of held keys, not about single keys: p when it has risen
// since the last frame, r when it has fallen, and d while at least one key is held. One call
// covers the whole frame, however many keys changed.
TEST_F(KeyboardTest, HeldCountsRepeatsAndListenerCalls)
{
    KeyRecorder recorder;
    keyboard().add_listener(&recorder);

    push_key(SDLK_a, true);
    pump_and_frame();
    EXPECT_EQ(recorder.take(), "pd");
    EXPECT_EQ(keyboard().get_held_count(), 1);

    // Key repeats of a held key change nothing: no new press.
    push_key(SDLK_a, true, true);
    push_key(SDLK_a, true, true);
    pump_and_frame();
    EXPECT_EQ(keyboard().get_held_count(), 1);
    EXPECT_FALSE(keyboard().is_key_just_pressed(KeyCode_A));
    EXPECT_EQ(recorder.take(), "d");

    // One key down and another up in the same pump: the count stays, only "down" is told.
    push_key(SDLK_b, true);
    push_key(SDLK_a, false);
    // The count goes from 1 to 1, so neither p nor r is sent, although B is just pressed and A
    // just released. Code that needs such changes has to ask for the key itself.
    pump_and_frame();
    EXPECT_EQ(keyboard().get_held_count(), 1);
    EXPECT_TRUE(keyboard().is_key_just_pressed(KeyCode_B));
    EXPECT_TRUE(keyboard().is_key_just_released(KeyCode_A));
    EXPECT_EQ(recorder.take(), "d");

    // Two unmapped keys held together are one key 0.
    push_key(SDLK_PRINTSCREEN, true);
    push_key(SDLK_F16, true);
    pump_and_frame();
    // B and key 0 make two, although three keys are physically down.
    EXPECT_EQ(keyboard().get_held_count(), 2);
    // The held keys come in ascending order of code, not in the order they were pressed.
    EXPECT_EQ(keyboard().get_held_keys(), std::vector<int>({KeyCode_None, KeyCode_B}));
    EXPECT_EQ(recorder.take(), "pd");

    push_key(SDLK_b, false);
    pump_and_frame();
    // The count falls from 2 to 1: the release is told first, then d for the key that remains.
    EXPECT_EQ(recorder.take(), "rd");
    // F16 is still physically down, but it shares key 0 with this one, and the first release lets
    // key 0 go. The count reaches 0, so r comes without a d.
    push_key(SDLK_PRINTSCREEN, false);
    pump_and_frame();
    EXPECT_EQ(recorder.take(), "r");
    EXPECT_EQ(keyboard().get_held_count(), 0);

    // Nothing held, nothing changed: nobody is told.
    pump_and_frame();
    EXPECT_EQ(recorder.take(), "");
}

TEST_F(KeyboardTest, PausedListenerIsSkippedAndDuplicatesIgnored)
{
    KeyRecorder first;
    KeyRecorder paused;
    keyboard().add_listener(&first);
    // The second adding has no effect: the listener gets "pd" below, not each call twice.
    keyboard().add_listener(&first);
    keyboard().add_listener(&paused);
    paused.input_paused = true;
    push_key(SDLK_x, true);
    pump_and_frame();
    EXPECT_EQ(first.take(), "pd");
    EXPECT_EQ(paused.take(), "");
}

// Unlike the game pads, where a change ends the calls for the frame, the keyboard finishes its
// walk over the listeners it started with and applies the changes afterwards.
TEST_F(KeyboardTest, ListenerChangesDuringDispatchWaitForTheEndOfTheWalk)
{
    KeyRecorder remover;
    KeyRecorder removed;
    KeyRecorder added;
    keyboard().add_listener(&remover);
    keyboard().add_listener(&removed);
    // From inside its first call: take the next listener out and bring a new one in.
    remover.action = [&]
    {
        keyboard().remove_listener(&removed);
        keyboard().add_listener(&added);
    };
    push_key(SDLK_x, true);
    pump_and_frame();
    EXPECT_EQ(remover.take(), "pd");
    // The removal happened during the remover's p call, yet this listener gets its d as well. An
    // object taken out from a callback must therefore stay alive until the walk is over.
    EXPECT_EQ(removed.take(), "pd"); // still told in the walk that removed it
    EXPECT_EQ(added.take(), "");     // first told in the next frame

    pump_and_frame();
    // X is still held and nothing changed, so the frame brings d alone. The listener added late
    // never hears of the press itself.
    EXPECT_EQ(remover.take(), "d");
    EXPECT_EQ(removed.take(), "");
    EXPECT_EQ(added.take(), "d");
}

// Letters, digits and the blank are typed in the frame in which they go down. Shift makes letters
// upper case and leaves digits alone.
TEST_F(KeyboardTest, TypedCharacters)
{
    struct TypedCase
    {
        std::vector<SDL_Keycode> held_before; // down in an earlier frame
        std::vector<SDL_Keycode> pressed;     // pressed in this frame
        std::string expected;
    };
    // The result does not follow the order of pressing. In the row with B, A, blank and 3 the
    // codes are 66, 65, 32 and 51: sorted they give "3ab", and the blank comes at the end although
    // its code is the lowest.
    const TypedCase CASES[] = {
        {{}, {SDLK_h, SDLK_i}, "hi"},
        {{SDLK_LSHIFT}, {SDLK_h, SDLK_i}, "HI"},
        {{SDLK_RSHIFT}, {SDLK_q}, "Q"},
        {{}, {SDLK_LSHIFT, SDLK_q}, "Q"},                   // Shift in the same frame counts
        {{SDLK_LSHIFT}, {SDLK_1, SDLK_9}, "19"},            // digits are the same with Shift
        {{}, {SDLK_b, SDLK_a, SDLK_SPACE, SDLK_3}, "3ab "}, // ascending key order, the blank last
        {{SDLK_a}, {SDLK_b}, "b"},                          // a held key is not typed again
        {{}, {SDLK_PERIOD, SDLK_MINUS, SDLK_RETURN}, ""},   // nothing else types
    };
    for (const TypedCase& c : CASES)
    {
        SCOPED_TRACE(c.expected);
        input->reset_all();
        for (SDL_Keycode key : c.held_before)
            push_key(key, true);
        // This frame turns the keys just pushed into held ones, so that the next frame types only
        // the second group.
        pump_and_frame();
        for (SDL_Keycode key : c.pressed)
            push_key(key, true);
        pump_and_frame();
        EXPECT_EQ(keyboard().get_typed_characters(), c.expected);
    }
}

// A reset clears the state at once and makes no calls. It also clears what the next frame compares
// with, or that frame would see two keys vanish and report a release.
TEST_F(KeyboardTest, ResetReleasesEveryKeyWithoutTellingListeners)
{
    KeyRecorder recorder;
    keyboard().add_listener(&recorder);
    push_key(SDLK_a, true);
    push_key(SDLK_LEFT, true);
    pump_and_frame();
    recorder.take();
    input->reset_all();
    EXPECT_EQ(keyboard().get_held_count(), 0);
    EXPECT_FALSE(keyboard().is_key_down(KeyCode_A));
    EXPECT_EQ(recorder.take(), "");
    // The next frame starts from nothing held: no release is reported for the keys that were down.
    pump_and_frame();
    EXPECT_FALSE(keyboard().is_key_just_released(KeyCode_A));
    EXPECT_EQ(recorder.take(), "");
}

// Taking hides the keys that went down in the current frame, both as pressed and as held, until
// they are released. Keys held from earlier frames are left alone.
TEST_F(KeyboardTest, ATakenPressIsSeenByNobodyUntilTheKeyComesUp)
{
    // A held before, C pressed in this frame: the window that acts on the frame's press takes C only.
    push_key(SDLK_a, true);
    pump_and_frame();
    push_key(SDLK_c, true);
    pump_and_frame();
    ASSERT_TRUE(keyboard().is_key_just_pressed(KeyCode_C));
    keyboard().take_just_pressed_keys();
    EXPECT_FALSE(keyboard().is_key_just_pressed(KeyCode_C));
    EXPECT_FALSE(keyboard().is_key_down(KeyCode_C)) << "not held either, or a held key would act next frame";
    EXPECT_TRUE(keyboard().is_key_down(KeyCode_A)) << "a key held from before stays";
    // A and C both still count: taking changes the answers about a key, not the number of held
    // keys.
    EXPECT_EQ(keyboard().get_held_count(), 2) << "listeners still learn what is physically held";

    struct Step
    {
        const char* name;
        SDL_Keycode key; // pushed before the frame
        bool down;
        bool c_pressed;
        bool c_down;
    };
    // C is hidden while it stays down and also in the frame of its release. The next press is a
    // normal one. SDLK_UNKNOWN marks a step that pushes nothing and just lets a frame pass.
    const Step steps[] = {
        {"still held", SDLK_UNKNOWN, false, false, false},
        {"released", SDLK_c, false, false, false},
        {"pressed again", SDLK_c, true, true, true},
        {"held again", SDLK_UNKNOWN, false, false, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        // Without this check the marker would be pushed as a real event and arrive as key 0, as
        // the key table shows.
        if (step.key != SDLK_UNKNOWN)
            push_key(step.key, step.down);
        pump_and_frame();
        EXPECT_EQ(keyboard().is_key_just_pressed(KeyCode_C), step.c_pressed);
        EXPECT_EQ(keyboard().is_key_down(KeyCode_C), step.c_down);
    }

    // Taking again takes only what went down in that frame; a reset forgets what was taken.
    keyboard().take_just_pressed_keys();
    // C went down two frames ago and is merely held by now, so this taking leaves it visible.
    EXPECT_TRUE(keyboard().is_key_down(KeyCode_C));
    push_key(SDLK_b, true);
    pump_and_frame();
    keyboard().take_just_pressed_keys();
    EXPECT_TRUE(keyboard().is_taken(KeyCode_B));
    // B is still physically down; the reset drops its taken mark without waiting for the release.
    input->reset_all();
    EXPECT_FALSE(keyboard().is_taken(KeyCode_B));
}

TEST_F(KeyboardTest, OutOfRangeCodesAreIgnored)
{
    // Goes straight to the keyboard, because an SDL key without a mapping arrives as 0 and could
    // not produce these codes. KEY_CODE_COUNT is the first code past the valid range. With no
    // events queued, a frame without a pump is enough.
    keyboard().keys_down({-1, KEY_CODE_COUNT, 100000});
    frame();
    EXPECT_EQ(keyboard().get_held_count(), 0);
    EXPECT_FALSE(keyboard().is_key_down(-1));
    EXPECT_FALSE(keyboard().is_key_just_pressed(KEY_CODE_COUNT));
}
