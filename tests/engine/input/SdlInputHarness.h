#pragma once
#include "engine/core/AnimationManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump_SDL.h"
#include "support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace TestSupport
{
// The input hub over a real SDL event queue: SDL's video (dummy driver, no window) and game-controller
// subsystems, events pushed into SDL's queue and pumped into the devices through InputPump_SDL exactly as the
// application's pump does. frame() runs one Input::update with the given previous-frame time.
class SdlInputHarness : public testing::Test
{
protected:
    void SetUp() override
    {
        // The CI exports x11 for the window tests; these tests need no window.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        animation = std::make_unique<Orvane::AnimationManager>();
        input = std::make_unique<Orvane::Input>();
    }

    void TearDown() override
    {
        input.reset();
        animation.reset();
        SDL_Quit();
    }

    void push_key(SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void push_motion(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void push_button(int sdl_button, bool down)
    {
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = static_cast<Uint8>(sdl_button);
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    void push_wheel(int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }

    // Everything in SDL's queue goes to the devices; returns the number of events that were not input.
    int pump()
    {
        int others = 0;
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            if (!pump_events.handle_event(event))
                others++;
        }
        pump_events.flush();
        return others;
    }

    // One frame of the input hub. The animation manager runs after input, so the devices see the time of the
    // frame before.
    void frame(float previous_frame_ms = 16.0f)
    {
        animation->elapsed_ms = previous_frame_ms;
        input->update();
    }

    void pump_and_frame(float previous_frame_ms = 16.0f)
    {
        pump();
        frame(previous_frame_ms);
    }

    ScopedEnv video_driver{"SDL_VIDEODRIVER", std::string("dummy")};
    std::unique_ptr<Orvane::AnimationManager> animation;
    std::unique_ptr<Orvane::Input> input;
    Orvane::InputPump_SDL pump_events;
};
} // namespace TestSupport
