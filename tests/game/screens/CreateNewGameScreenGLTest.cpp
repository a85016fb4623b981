// The hero creation screen drawn for real in a 640 x 480 window, with the solid-colour stand-ins of
// HeroCreationArt: red heroes of 100 x 150 standing 90 px above the middle (x 95, 245, 395, 545 from the left),
// the green box of 140 x 180 behind the chosen one only, blue buttons of 120 x 30 on a line 50 px above the bottom
// (Cancel at x 110, the difficulty at 320, Select at 530), white text, over the screen's dark grey.
#include "game/screens/CreateNewGameScreen.h"
#include "engine/core/Scene2d.h"
#include "engine/graphics/Camera2d.h"
#include "game/data/ConfigManager.h"
#include "game/data/Difficulty.h"
#include "game/gui/ImageButton.h"
#include "game/play/Profile.h"
#include "tests/game/gui/GuiGLFixture.h"
#include "tests/game/screens/HeroCreationArt.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
constexpr int HERO_Y = 150;
constexpr int HERO_X[] = {95, 245, 395, 545};
constexpr int BUTTON_Y = 430;

class CreateNewGameScreenGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        HeroCreationArt::add(resources);
        profile = std::make_unique<Profile>();
    }
    void TearDown() override
    {
        if (gfx == nullptr)
            return;
        screen.shutdown();
        profile.reset();
        GuiGLFixture::TearDown();
    }

    void draw_screen()
    {
        gfx->clear(3);
        screen.draw();
        gfx->end_draw(); // as the frame's end does: no camera of the screen stays current
    }
    void press(SDL_Keycode key)
    {
        push_key(key, true);
        pump_and_frame();
        push_key(key, false);
        pump_and_frame();
    }
    void move_pointer(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
        pump_and_frame();
    }
    // The pixels of the button centred at x on the button line.
    int count_on_button(int x, uint32_t color) { return count_color(x - 60, BUTTON_Y - 15, 120, 30, color); }

    const uint32_t red = block_color(HeroCreationArt::HERO_BLOCK);
    const uint32_t green = block_color(HeroCreationArt::BOX_BLOCK);
    const uint32_t blue = block_color(HeroCreationArt::BUTTON_BLOCK);
    const uint32_t backdrop = rgba(16, 16, 16);
    ConfigManager config;
    std::unique_ptr<Profile> profile;
    CreateNewGameScreen screen;
};

TEST_F(CreateNewGameScreenGLTest, TheChosenHeroStandsInItsBoxAboveTheButtons)
{
    config.last_difficulty = Difficulty_Hard;
    ASSERT_TRUE(screen.enter());
    screen.select_class(1, false);
    draw_screen();
    EXPECT_EQ(drain_gl_errors(), 0u);

    for (int x : HERO_X)
        EXPECT_TRUE(pixel_near(read_pixel(x, HERO_Y), red)) << x;
    // The box shows 20 px on either side of the chosen hero, and behind no other.
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[1] - 60, HERO_Y), green));
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[1] + 60, HERO_Y), green));
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[0] - 60, HERO_Y), backdrop));
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[2] + 60, HERO_Y), backdrop));
    EXPECT_TRUE(pixel_near(read_pixel(620, 20), backdrop));
    EXPECT_TRUE(pixel_near(read_pixel(20, 300), backdrop)) << "nothing between the heroes and the buttons";

    // The buttons' edges are blue; the labels are white, the difficulty's orange for Hard.
    for (int x : {110, 320, 530})
        EXPECT_TRUE(pixel_near(read_pixel(x - 55, BUTTON_Y + 10), blue)) << x;
    const uint32_t orange = rgba(255, 151, 2);
    EXPECT_GT(count_on_button(320, orange), 0);
    EXPECT_EQ(count_on_button(530, orange), 0);
    EXPECT_GT(count_on_button(530, rgba(255, 255, 255)), 0);

    // Right: the box follows the next hero in 80 ms.
    press(SDLK_RIGHT);
    animation->update(100.0f);
    draw_screen();
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[2] - 60, HERO_Y), green));
    EXPECT_TRUE(pixel_near(read_pixel(HERO_X[1] - 60, HERO_Y), backdrop));

    // Hell shows red, and the pointer over Select lights it.
    screen.set_difficulty(Difficulty_Hell);
    const Orvane::Camera2d* camera = screen.get_main_scene()->get_camera();
    const Orvane::Vector2<float> to_window = camera->position - camera->origin;
    const Orvane::Vector2<float> select = screen.get_select_button()->position - to_window;
    move_pointer(static_cast<int>(select.x), static_cast<int>(select.y));
    draw_screen();
    EXPECT_GT(count_on_button(320, rgba(255, 0, 0)), 0);
    EXPECT_EQ(count_on_button(320, orange), 0);
    EXPECT_TRUE(pixel_near(read_pixel(530 - 55, BUTTON_Y + 10), block_color(8)));
    EXPECT_TRUE(pixel_near(read_pixel(110 - 55, BUTTON_Y + 10), blue));
}
} // namespace
