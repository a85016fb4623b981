// The GL tests share one X server, each opening and closing its window at the middle of the screen, while most of
// them move the pointer through SDL's queue and check what it lights. The server's own pointer must reach none of
// them: a move of it, or a window closing over the test's, once undid a hover a test had just set.
#include "tests/game/gui/GuiGLFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{
class GuiGLFixtureGLTest : public GuiGLFixture
{
};

TEST_F(GuiGLFixtureGLTest, TheServersPointerMovesNoTestsPointer)
{
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    const Orvane::Vector2<float> set = move_sdl_pointer(300, 200).second;

    // The server's pointer moved into the window, then another program's window opened over it and closed.
    SDL_WarpMouseInWindow(window, 100, 100);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_Window* cover = SDL_CreateWindow("cover", x, y, WIDTH, HEIGHT, SDL_WINDOW_SHOWN);
    ASSERT_NE(cover, nullptr) << SDL_GetError();
    SDL_DestroyWindow(cover);
    for (int frame = 0; frame < 10; ++frame)
    {
        SDL_Delay(10);
        pump_and_frame();
    }
    EXPECT_EQ(Orvane::Mouse::instance->get_position(), set);
}
} // namespace
