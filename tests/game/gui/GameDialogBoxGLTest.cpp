#include "game/gui/GameDialogBox.h"
#include "engine/graphics/Font.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/GameCursor.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "tests/game/gui/GuiGLFixture.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <string>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int DIALOG_FRAME = 0, MARKER = 1, CURSOR = 2, CURSOR_CLICK = 4, DIALOG_GLYPH = 5, GLYPH_PRESSED = 6,
              CLOSE = 7, DIALOG_TEXT = 9;

// The box centred at (320, 240): frame 140..500 x 160..320; "Yes" centred on x 190 and "No" on x 465, glyphs
// from y 285 to the pen line at 295; the 60 x 24 marker centred on the selected answer's pen point.
using GameDialogBoxGLTest = GuiGLFixture;

TEST_F(GameDialogBoxGLTest, FrameMarkerAndAnswersShowAndTheMarkerMovesLeft)
{
    GameDialogBox* box = GameDialogBox::get_instance();
    box->show(Vector2<float>(320, 240), 0.1f, "", GameDialogBox::AnswerCallback());
    draw_alone(*box);
    EXPECT_TRUE(pixel_near(read_pixel(150, 170), block_color(DIALOG_FRAME)));
    EXPECT_TRUE(pixel_near(read_pixel(490, 310), block_color(DIALOG_FRAME)));
    EXPECT_TRUE(pixel_near(read_pixel(138, 170), rgba(0, 0, 0)));
    // The marker under "No", the frame under "Yes".
    EXPECT_TRUE(pixel_near(read_pixel(440, 303), block_color(MARKER)));
    EXPECT_TRUE(pixel_near(read_pixel(165, 303), block_color(DIALOG_FRAME)));
    EXPECT_GT(count_color(170, 284, 40, 12, block_color(DIALOG_TEXT)), 40); // "Yes"
    EXPECT_GT(count_color(450, 284, 30, 12, block_color(DIALOG_TEXT)), 40); // "No"

    push_key(SDLK_LEFT, true);
    pump_and_frame();
    push_key(SDLK_LEFT, false);
    pump_and_frame();
    draw_alone(*box);
    EXPECT_TRUE(pixel_near(read_pixel(165, 303), block_color(MARKER)));
    EXPECT_TRUE(pixel_near(read_pixel(440, 303), block_color(DIALOG_FRAME)));
}

TEST_F(GameDialogBoxGLTest, ALongQuestionWrapsInsideTheFrameAndEndsAboveTheAnswers)
{
    std::string question;
    for (int i = 0; i < 60; ++i)
        question += "word ";
    GameDialogBox* box = GameDialogBox::get_instance();
    box->show(Vector2<float>(320, 240), 0.1f, question + "end", GameDialogBox::AnswerCallback());
    draw_alone(*box);
    // Text pixels of the question lie within the 320 px wrap width around x 320 ...
    EXPECT_EQ(count_color(140, 0, 18, 284, block_color(DIALOG_TEXT)), 0);
    EXPECT_EQ(count_color(482, 0, 18, 284, block_color(DIALOG_TEXT)), 0);
    EXPECT_GT(count_color(160, 0, 320, 284, block_color(DIALOG_TEXT)), 0);
    // ... and its text box (lines of 14 px) ends 10 px above the answers' box, which starts a line above their
    // pen line at 295: the last line's glyphs stand on the pen line 271 - 14 = 257.
    EXPECT_EQ(count_color(140, 258, 360, 26, block_color(DIALOG_TEXT)), 0);
    EXPECT_GT(count_color(140, 247, 360, 11, block_color(DIALOG_TEXT)), 0);
}

TEST_F(GameDialogBoxGLTest, CursorShowsThePressedPictureWhileTheButtonIsDown)
{
    GameCursor cursor;
    cursor.position = Vector2<float>(50, 50);
    draw_alone(cursor);
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), block_color(CURSOR)));
    push_button(SDL_BUTTON_LEFT, true);
    pump_and_frame();
    draw_alone(cursor);
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), block_color(CURSOR_CLICK)));
    push_button(SDL_BUTTON_LEFT, false);
    pump_and_frame();
    draw_alone(cursor);
    EXPECT_TRUE(pixel_near(read_pixel(50, 50), block_color(CURSOR)));
}

TEST_F(GameDialogBoxGLTest, MenuDrawsItsCloseButtonAtItsOffsetButNotWhileSliding)
{
    BaseMenu menu(Vector2<float>(100, 50));
    menu.set_home_position(Vector2<float>(300, 200));
    menu.add_close_button("menu", "close", "close_over", Vector2<float>(40, -20));
    menu.show(true, false);
    draw_alone(menu);
    // Scaled to 2: 20 x 20 around (340, 180).
    EXPECT_TRUE(pixel_near(read_pixel(331, 171), block_color(CLOSE)));
    EXPECT_TRUE(pixel_near(read_pixel(348, 188), block_color(CLOSE)));
    EXPECT_TRUE(pixel_near(read_pixel(352, 180), rgba(0, 0, 0)));

    menu.show(false, false);
    menu.animated = true;
    menu.set_visible(true);
    ASSERT_TRUE(menu.is_sliding());
    draw_alone(menu);
    EXPECT_EQ(count_color(0, 160, 640, 40, block_color(CLOSE)), 0);
}

TEST_F(GameDialogBoxGLTest, HeldPadButtonShowsThePressedGlyph)
{
    VirtualPad pad;
    // SDL may report the new controller some pumps later, more on a busy machine: wait up to two seconds.
    for (int i = 0; i < 200 && Orvane::GamePadManager::instance->connected_count() == 0; ++i)
    {
        pump_and_frame();
        SDL_Delay(10);
    }
    ASSERT_EQ(Orvane::GamePadManager::instance->connected_count(), 1);
    ImageButtonGamePadButton button;
    button.bind_button(Orvane::PadButton_A, false);
    button.set_button_position(Vector2<float>(100, 100));
    draw_alone(button);
    EXPECT_TRUE(pixel_near(read_pixel(100, 100), block_color(DIALOG_GLYPH)));
    // A virtual pad's button reaches the game controller some pumps later on a busy machine.
    auto pump_until_a_is = [&](bool down)
    {
        pad.set_button(SDL_CONTROLLER_BUTTON_A, down);
        for (int i = 0; i < 200; ++i)
        {
            pump_and_frame();
            if (pad.pad() && pad.pad()->is_button_down(Orvane::PadButton_A) == down)
                return;
            SDL_Delay(10);
        }
        ADD_FAILURE() << "the pad never reported button A " << (down ? "down" : "up");
    };
    pump_until_a_is(true);
    draw_alone(button);
    EXPECT_TRUE(pixel_near(read_pixel(100, 100), block_color(GLYPH_PRESSED)));
    pump_until_a_is(false);
    draw_alone(button);
    EXPECT_TRUE(pixel_near(read_pixel(100, 100), block_color(DIALOG_GLYPH)));
}
} // namespace
