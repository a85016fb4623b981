#include "engine/core/Window_SDL.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace Orvane;

namespace
{
// A real SDL window on the test display (Xvfb, 1280x720). No window manager runs there, so what SDL reports is
// what the program asked for.
class WindowSDLTest : public testing::Test
{
protected:
    // SDL's video starts once and stays up for the rest of the process: bringing it down and up again races
    // with the X server closing the previous connection, for these tests and for the GL tests that follow.
    static void SetUpTestSuite()
    {
        if (!video_started)
            video_started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }

    void SetUp() override
    {
        // Skipped without a display; a display that was given but cannot be used is a failure.
        if (!video_started && std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        ASSERT_TRUE(video_started) << "no video on display " << std::getenv("DISPLAY") << ": " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }

    static inline bool video_started = false;
};
} // namespace

TEST_F(WindowSDLTest, NothingExistsOnTheSDLSideBeforeCreate)
{
    Window_SDL window;
    EXPECT_EQ(window.get_sdl_window(), nullptr);
    EXPECT_EQ(window.get_width(), 0);
    EXPECT_EQ(window.get_title(), "Orvane Window");
}

TEST_F(WindowSDLTest, TitleSetBeforeCreateIsTheWindowsTitle)
{
    Window_SDL window;
    window.set_title("Murkhollow (Mkh 3.0.8)");
    ASSERT_TRUE(window.create(window.get_title(), 0, 0, 1280, 720, false));
    ASSERT_NE(window.get_sdl_window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window.get_sdl_window()), "Murkhollow (Mkh 3.0.8)");

    window.set_title("Later");
    EXPECT_STREQ(SDL_GetWindowTitle(window.get_sdl_window()), "Later");
}

TEST_F(WindowSDLTest, CreateGivesACentredWindowOfTheRequestedSizeWithAContext)
{
    Window_SDL window;
    ASSERT_TRUE(window.create("t", 40, 50, 1024, 600, false));
    EXPECT_NE(window.get_gl_context(), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window.get_sdl_window()) & SDL_WINDOW_OPENGL);
    EXPECT_EQ(window.get_width(), 1024);
    EXPECT_EQ(window.get_height(), 600);
    int x = -1;
    int y = -1;
    SDL_GetWindowPosition(window.get_sdl_window(), &x, &y);
    // The requested position is ignored: the window is centred on the 1280x720 display.
    EXPECT_EQ(x, (1280 - 1024) / 2);
    EXPECT_EQ(y, (720 - 600) / 2);
}

TEST_F(WindowSDLTest, LaterCreatesResizeTheSameWindow)
{
    Window_SDL window;
    ASSERT_TRUE(window.create("t", 0, 0, 800, 600, false));
    SDL_Window* first = window.get_sdl_window();
    void* context = window.get_gl_context();

    ASSERT_TRUE(window.create("ignored", 0, 0, 1280, 720, false));
    EXPECT_EQ(window.get_sdl_window(), first);
    EXPECT_EQ(window.get_gl_context(), context);
    EXPECT_EQ(window.get_width(), 1280);
    EXPECT_EQ(window.get_height(), 720);
    EXPECT_STREQ(SDL_GetWindowTitle(first), "t");
}
