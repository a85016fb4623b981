#include "engine/input/Keyboard.h"
#include "engine/core/AnimationManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputPump_SDL.h"
#include "engine/input/KeyCode.h"
#include "engine/input/KeyboardListener.h"
#include "support/ScopedEnv.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>

// Last: it brings in Xlib, whose macros (None, Bool, Status...) would break the headers above.
#include <SDL_syswm.h>

using namespace Orvane;

namespace
{
std::string run(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    std::array<char, 256> buffer;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == ' '))
        output.pop_back();
    return output;
}

struct KeyRecorder : KeyboardListener
{
    void on_key_pressed() override { calls += 'p'; }
    void on_key_released() override { calls += 'r'; }
    std::string calls;
};

// Keys typed on the X server by xdotool, into a real SDL window, reach a keyboard listener through the same pump
// the application uses.
class KeyboardGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (Xvfb)";
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        title = "MkhKeyboardProbe" + std::to_string(getpid());
        window = SDL_CreateWindow(title.c_str(), 0, 0, 320, 240, SDL_WINDOW_SHOWN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        animation = new AnimationManager();
        input = new Input();
    }

    void TearDown() override
    {
        delete input;
        delete animation;
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // Pumps and updates frames until the condition holds or about two seconds have passed.
    bool frames_until(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 200; i++)
        {
            SDL_Event event;
            while (SDL_PollEvent(&event))
                pump.handle_event(event);
            pump.flush();
            animation->elapsed_ms = 10.0f;
            input->update();
            if (condition())
                return true;
            SDL_Delay(10);
        }
        return false;
    }

    TestSupport::ScopedEnv video_driver{"SDL_VIDEODRIVER", std::string("x11")};
    std::string title;
    SDL_Window* window = nullptr;
    AnimationManager* animation = nullptr;
    Input* input = nullptr;
    InputPump_SDL pump;
};
} // namespace

TEST_F(KeyboardGLTest, KeysTypedOnTheServerReachAListener)
{
    // The X window id comes from SDL itself: `xdotool search` walks every window of the server and gives up when
    // a window of another test process vanishes under it.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    const std::string window_id = std::to_string(info.info.x11.window);
    ASSERT_FALSE(window_id.empty()) << "no X window behind " << title;
    KeyRecorder recorder;
    Keyboard::instance->add_listener(&recorder);

    // Other test processes share the server, and SDL gives each new window the focus (no window manager runs): a
    // key typed then goes to that window. Only then is the key typed again; a key lost while this window kept the
    // focus fails the test.
    bool pressed = false;
    std::string focus;
    for (int attempt = 0; attempt < 5 && !pressed; attempt++)
    {
        run("xdotool windowfocus --sync " + window_id + " keydown a");
        pressed = frames_until([] { return Keyboard::instance->is_key_down(KeyCode_A); });
        if (pressed)
            break;
        focus = run("xdotool getwindowfocus 2>/dev/null");
        run("xdotool keyup a");
        if (focus == window_id)
            break;
    }
    ASSERT_TRUE(pressed) << "the key never arrived; the focus is on window '" << focus << "', the test's is "
                         << window_id;
    SDL_Delay(100); // held for a while, as a player would
    run("xdotool keyup a");
    EXPECT_TRUE(frames_until([] { return !Keyboard::instance->is_key_down(KeyCode_A); }));
    EXPECT_EQ(recorder.calls, "pr");
}
