#pragma once
#include "engine/core/AnimationManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump_SDL.h"
#include "engine/input/Mouse.h"
#include "game/gui/GameDialogBox.h"
#include "support/GuiTestResources.h"
#include "tests/game/world/BlocksGLFixture.h"

#include <SDL.h>

#include <memory>
#include <utility>

// The interface art of GuiTestResources drawn for real over BlocksGLFixture's blocks and font: the input hub is fed
// from SDL's queue, and the dialog box is released after each test.
class GuiGLFixture : public BlocksGLFixture
{
protected:
    void SetUp() override
    {
        BlocksGLFixture::SetUp();
        if (IsSkipped())
            return;
        // SDL drops pad events while none of the program's windows has the focus, and the GL tests running beside
        // this one open windows of their own on the same X server.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        GuiTestResources::add_interface_sheets(resources);

        animation = std::make_unique<Orvane::AnimationManager>();
        input = std::make_unique<Orvane::Input>();
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        Murkhollow::GameDialogBox::release_instance();
        input.reset();
        animation.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        BlocksGLFixture::TearDown();
    }

    void pump_and_frame()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            pump_events.handle_event(event);
        pump_events.flush();
        animation->elapsed_ms = 16.0f;
        input->update();
    }
    // Moves the SDL pointer to (x, y) and gives the mouse's position before and after the move. Only such moves reach
    // the tests: GLContextFixture drops the X server's own pointer events.
    std::pair<Orvane::Vector2<float>, Orvane::Vector2<float>> move_sdl_pointer(int x, int y)
    {
        pump_and_frame();
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        const Orvane::Vector2<float> before = Orvane::Mouse::instance->get_position();
        pump_and_frame();
        return {before, Orvane::Mouse::instance->get_position()};
    }
    void push_key(SDL_Keycode key, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    void push_button(int sdl_button, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(sdl_button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Orvane::AnimationManager> animation;
    std::unique_ptr<Orvane::Input> input;
    Orvane::InputPump_SDL pump_events;
};
