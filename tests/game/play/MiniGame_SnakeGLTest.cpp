// The snake game drawn for real and steered with SDL key events through the engine's input pump.
#include "engine/core/Random.h"
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "game/play/MiniGame_Snake.h"
#include "game/play/Snake.h"
#include "game/play/SnakePiece.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class MiniGame_SnakeGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        // The base class may skip the test, and then game stays null, which the reset in TearDown
        // accepts.
        GuiGLFixture::SetUp();
        if (IsSkipped())
            return;
        Orvane::random_set_seed(7);
        game = std::make_unique<MiniGame_Snake>();
        // The unique_ptr owns the game, so it must not delete itself as well.
        game->auto_delete = false;
        game->set_active(true);
    }

    void TearDown() override
    {
        game.reset();
        GuiGLFixture::TearDown();
    }

    // The middle pixel of board cell (x, y).
    static Vector2<int> middle_of(const Vector2<int>& cell)
    {
        // Cells are 16 pixels wide and high, so 8 more reaches the middle: cell (12, 11) is read
        // 200 pixels right of and 184 below the board's origin.
        const Vector2<float>& board = MiniGame_Snake::board_origin;
        return Vector2<int>(static_cast<int>(board.x) + 16 * cell.x + 8, static_cast<int>(board.y) + 16 * cell.y + 8);
    }

    uint32_t cell_pixel(const Vector2<int>& cell) const
    {
        const Vector2<int> at = middle_of(cell);
        return read_pixel(at.x, at.y);
    }

    void step()
    {
        // Just over the time left until the next move, so one call makes one move whatever the
        // current interval is.
        float elapsed = game->get_snake()->timer_ms + 0.001f;
        game->update(elapsed);
    }

    void key(SDL_Keycode code)
    {
        // Press and release each get their own frame and their own input call, so the game sees
        // both changes.
        push_key(code, true);
        pump_and_frame();
        game->on_key_input();
        push_key(code, false);
        pump_and_frame();
        game->on_key_input();
    }

    std::unique_ptr<MiniGame_Snake> game;
};
} // namespace

TEST_F(MiniGame_SnakeGLTest, TheBoardTheSnakeAndTheFoodShowAtTheirCellsAndArrowsTurnTheSnake)
{
    const uint32_t white = rgba(255, 255, 255);
    const uint32_t blue = rgba(0, 0, 255);
    const uint32_t orange = rgba(255, 151, 2);
    draw_alone(*game);
    for (int y = 12; y <= 16; ++y)
        EXPECT_TRUE(pixel_near(cell_pixel(Vector2<int>(12, y)), white, 8)) << y;
    EXPECT_FALSE(pixel_near(cell_pixel(Vector2<int>(12, 11)), white, 8)) << "the cell ahead is empty";
    ASSERT_NE(game->get_food(), nullptr);
    EXPECT_TRUE(pixel_near(cell_pixel(game->get_food()->cell), blue, 8));
    for (const Vector2<int>& wall :
         {Vector2<int>(0, 0), Vector2<int>(24, 12), Vector2<int>(12, 24), Vector2<int>(0, 7)})
        EXPECT_TRUE(pixel_near(cell_pixel(wall), orange, 8)) << wall.x << ", " << wall.y;

    // A turn is refused until the snake has moved, so this move from (12, 12) to (12, 11) must
    // come before the left key.
    step();
    key(SDLK_LEFT);
    step();
    draw_alone(*game);
    EXPECT_TRUE(pixel_near(cell_pixel(Vector2<int>(11, 11)), white, 8)) << "the head turned left";
    EXPECT_FALSE(pixel_near(cell_pixel(Vector2<int>(12, 10)), white, 8)) << "not straight on";
    // Two moves have freed the two lowest cells of the starting column, rows 16 and 15.
    EXPECT_FALSE(pixel_near(cell_pixel(Vector2<int>(12, 16)), white, 8)) << "the tail followed";

    // The snake heads left by now, so down is a plain turn and not a reversal; the head goes from
    // (11, 11) to (11, 12).
    key(SDLK_DOWN);
    step();
    EXPECT_EQ(game->get_snake()->head()->cell, Vector2<int>(11, 12));
}
