// The in-game interface over the shipped content, drawn for real at 1280 x 720 with the camera turned away from the
// floor, so that only the interface stands on black: where the status-effect icons, the hp number and the pause
// menu's buttons land, checked in the pixels read back.
#include "engine/graphics/GraphicsDevice_OpenGL.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteFont.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/ActiveEffectsPool.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/MiniMap.h"
#include "game/menus/StoreMenu.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/Main_Bar.h"
#include "game/menus/inGameOptionsMenu.h"
#include "game/gui/ImageButton.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/screens/PauseMenu.h"
#include "tests/game/play/GameScreenContentFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;

struct Rgb
{
    int r, g, b;
};
using PixelTest = std::function<bool(Rgb)>;

// The pixels of one kind within a rectangle of a frame: how many, and the box around them.
struct Found
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    int width() const { return count > 0 ? right - left + 1 : 0; }
    int height() const { return count > 0 ? bottom - top + 1 : 0; }
};

Rgb rgb_of(uint32_t c)
{
    return {static_cast<int>(c >> 24 & 0xFF), static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF)};
}

bool white(Rgb c)
{
    return std::min({c.r, c.g, c.b}) > 200;
}
bool liquid_red(Rgb c)
{
    return c.r > 110 && c.g < 90 && c.b < 90;
}
// The frames' gold and the highlighted button's lighter gold.
bool gold(Rgb c)
{
    return c.r >= 170 && c.g >= 120 && c.g <= 235 && c.b <= 170 && c.r - c.b >= 60;
}

class HudLayoutGLTest : public GameScreenContentFixture
{
protected:
    void SetUp() override
    {
        GameScreenContentFixture::SetUp();
        if (IsSkipped())
            return;
        batch.set_shader(load_program("base_sprite"));
        // The layout file gives the gauges' pictures and the pause menu's labels, as in the game.
        layouts = std::make_unique<GlobalIniReader>();
        // And the labels and numbers are the game's own font.
        resources.set_loader(Orvane::ResourceType_Font, Orvane::load_sprite_font_resource);
        resize(SCREEN_W, SCREEN_H);
        config->show_sticky_minimap = true;
        config->sticky_minimap_zoom = 1.0f;
    }
    void TearDown() override
    {
        if (gfx != nullptr)
        {
            if (GameScreen::instance == &screen)
                screen.shutdown();
            resize(WIDTH, HEIGHT);
        }
        layouts.reset();
        GameScreenContentFixture::TearDown();
    }

    // The interface's scene alone, after most of a second of play (the gauges have read the hero and slid to his
    // values): the interface over black.
    std::vector<uint32_t> draw_interface()
    {
        // The gauges slide to a new value over 600 ms.
        for (int i = 0; i < 50; ++i)
            frame(16.0f);
        gfx->set_clear_color(Orvane::Color(0, 0, 0, 255));
        gfx->clear_color_and_depth();
        gfx->set_full_viewport();
        screen.gui_scene->draw(true);
        // read_pixels counts its rows from the top of the fixture's own 480-pixel buffer: the resized buffer's top
        // row lies that much higher.
        return read_pixels(0, HEIGHT - SCREEN_H, SCREEN_W, SCREEN_H);
    }

    static Found find(const std::vector<uint32_t>& frame, int x0, int y0, int x1, int y1, const PixelTest& test)
    {
        Found found;
        for (int y = std::max(0, y0); y < std::min(SCREEN_H, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(SCREEN_W, x1); ++x)
                if (test(rgb_of(frame[static_cast<size_t>(y * SCREEN_W + x)])))
                {
                    found.left = std::min(found.left, x);
                    found.right = std::max(found.right, x);
                    found.top = std::min(found.top, y);
                    found.bottom = std::max(found.bottom, y);
                    found.count++;
                }
        return found;
    }

    // The box of the pixels that differ between two frames.
    static Found changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after)
    {
        Found found;
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x)
            {
                const size_t i = static_cast<size_t>(y * SCREEN_W + x);
                const Rgb a = rgb_of(before[i]);
                const Rgb b = rgb_of(after[i]);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30)
                {
                    found.left = std::min(found.left, x);
                    found.right = std::max(found.right, x);
                    found.top = std::min(found.top, y);
                    found.bottom = std::max(found.bottom, y);
                    found.count++;
                }
            }
        return found;
    }

    Orvane::SpriteBatch batch;
    std::unique_ptr<GlobalIniReader> layouts;
};
} // namespace

TEST_F(HudLayoutGLTest, AStatusEffectsIconStandsWholeOnTheScreenAndClearOfTheCornerMap)
{
    struct Case
    {
        const char* layout;
        bool pad;
    };
    // The mouse layout hangs the column under the corner map at the right edge; the pad's stands in the bottom-left
    // corner.
    const Case cases[] = {{"mouse and keyboard", false}, {"game pad", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.layout);
        profile->gamepad_mode = c.pad;
        ASSERT_TRUE(screen.enter());
        const std::vector<uint32_t> before = draw_interface();
        screen.hero->add_status_effect("poisoned", 5);
        ASSERT_NE(ActiveEffectsPool::instance, nullptr);
        const Found icon = changed(before, draw_interface());
        // 64 pixels square, with its turn count (and the pad's browse glyph above it) in the changed area.
        EXPECT_GE(icon.width(), 62) << "the icon is cut";
        EXPECT_GE(icon.height(), 62) << "the icon is cut";
        EXPECT_GT(icon.left, 0);
        EXPECT_GT(icon.top, 0);
        EXPECT_LT(icon.right, SCREEN_W - 1);
        EXPECT_LT(icon.bottom, SCREEN_H - 1);
        if (!c.pad)
        {
            ASSERT_NE(MiniMap::instance, nullptr);
            const Orvane::Rectangle<float> map = MiniMap::instance->get_frame()->get_bounds();
            EXPECT_GT(icon.top, static_cast<int>(map.y + map.height)) << "the icon lies under the corner map";
        }
        screen.shutdown();
    }
}

TEST_F(HudLayoutGLTest, TheHpNumberStandsInItsPlateClearOfTheLiquidAndStaysInSightOfTheOpenInventory)
{
    ASSERT_TRUE(screen.enter());
    const std::vector<uint32_t> frame = draw_interface();
    // The top-left corner holds the hp gauge alone (the mana gauge of class 0 is hidden).
    const Found number = find(frame, 0, 0, 220, 320, white);
    const Found liquid = find(frame, 0, 0, 220, 320, liquid_red);
    const Found frames = find(frame, 0, 0, 220, 320, gold);
    ASSERT_GT(number.count, 20) << "no hp number";
    ASSERT_GT(liquid.count, 200) << "no liquid in the gauge";
    const bool apart = number.right < liquid.left || number.bottom < liquid.top || liquid.right < number.left;
    EXPECT_TRUE(apart) << "the number (" << number.left << "," << number.top << ")-(" << number.right << ","
                       << number.bottom << ") stands over the liquid (" << liquid.left << "," << liquid.top << ")-("
                       << liquid.right << "," << liquid.bottom << ")";
    EXPECT_GT(number.left, frames.left) << "the number hangs out of its gauge";
    EXPECT_GT(number.top, frames.top) << "the number hangs out of its gauge";

    // The inventory opens at the left edge below it.
    ASSERT_NE(Menu_Inventory::instance, nullptr);
    Menu_Inventory::instance->show(true, false);
    const std::vector<uint32_t> with_inventory = draw_interface();
    const Found still =
        find(with_inventory, number.left - 1, number.top - 1, number.right + 2, number.bottom + 2, white);
    EXPECT_EQ(still.count, number.count) << "the inventory covers the hp number";
}

TEST_F(HudLayoutGLTest, ThePauseMenusButtonsStandInsideItsFrameWithTheirLabelsInTheirMiddle)
{
    ASSERT_TRUE(screen.enter());
    screen.set_state(GameScreen_Paused);
    ASSERT_TRUE(PauseMenu::instance->is_visible());
    const std::vector<uint32_t> frame = draw_interface();

    // Down a column through the buttons' left ends, left of every label: the frame's top edge, each button's top
    // and bottom edges, the frame's bottom edge.
    const int column = static_cast<int>(PauseMenu::instance->position.x) - 135;
    std::vector<std::pair<int, int>> runs; // first and last row of each run of gold
    for (int y = 0; y < SCREEN_H; ++y)
    {
        if (!gold(rgb_of(frame[static_cast<size_t>(y * SCREEN_W + column)])))
            continue;
        if (!runs.empty() && runs.back().second >= y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    ASSERT_EQ(runs.size(), 8u) << "expected the frame's two edges around three buttons' two edges each";

    for (int i = 0; i < PauseMenu::BUTTON_COUNT; ++i)
    {
        SCOPED_TRACE("button " + std::to_string(i));
        const int inside_top = runs[static_cast<size_t>(1 + 2 * i)].second + 1;
        const int inside_bottom = runs[static_cast<size_t>(2 + 2 * i)].first - 1;
        const Found label = find(frame, column + 5, inside_top, SCREEN_W - column - 5, inside_bottom + 1, white);
        ASSERT_GT(label.count, 20) << "no label inside the button";
        const float label_middle = (label.top + label.bottom) / 2.0f;
        const float button_middle = (inside_top + inside_bottom) / 2.0f;
        EXPECT_NEAR(label_middle, button_middle, 4.0f) << "the label sits off its button's middle";
    }
    const int below_last = runs[7].first - runs[6].second - 1;
    EXPECT_GE(below_last, 4) << "the last button runs into the frame's bottom edge";
    const int above_first = runs[1].first - runs[0].second - 1;
    EXPECT_GE(above_first, 4) << "the first button runs into the frame's top edge";
}

// A save that fails behind the pause menu (Save and Quit) is told in red as plainly as one that fails in play (F5):
// the pause menu's veil and frame must not dim or cover the alert.
TEST_F(HudLayoutGLTest, AnAlertShownWhileThePauseMenuIsOpenIsAsRedAsOneShownInPlay)
{
    const auto alert_red = [](Rgb c) { return std::abs(c.r - 250) <= 6 && c.g <= 40 && c.b <= 40; };
    const std::string failed = "The game could not be saved!";
    for (const bool pad : {false, true})
    {
        SCOPED_TRACE(pad ? "pad" : "mouse");
        profile->gamepad_mode = pad;
        ASSERT_TRUE(screen.enter());
        ASSERT_NE(Gui_Alerts::instance, nullptr);
        const float alerts_depth = Gui_Alerts::instance->depth;
        screen.set_state(GameScreen_Playing);
        Gui_Alerts::instance->show_alert(failed, Alert_Bad);
        const Found in_play = find(draw_interface(), 0, 0, SCREEN_W, SCREEN_H / 2, alert_red);
        ASSERT_GT(in_play.count, 300) << "the alert in play";

        screen.set_state(GameScreen_Paused);
        ASSERT_TRUE(PauseMenu::instance->is_visible());
        Gui_Alerts::instance->show_alert(failed, Alert_Bad);
        const Found paused = find(draw_interface(), 0, 0, SCREEN_W, SCREEN_H / 2, alert_red);
        EXPECT_GE(paused.count, in_play.count * 9 / 10) << "dimmed or covered by the pause menu";
        EXPECT_EQ(paused.top, in_play.top);
        EXPECT_EQ(paused.width(), in_play.width());

        screen.set_state(GameScreen_Playing);
        EXPECT_EQ(Gui_Alerts::instance->depth, alerts_depth) << "back behind the windows once the menu closes";
        screen.shutdown();
    }
    profile->gamepad_mode = false;
}

TEST_F(HudLayoutGLTest, TheOptionsPanelsButtonsHaveTheirLabelsInTheirMiddle)
{
    ASSERT_TRUE(screen.enter());
    screen.set_state(GameScreen_Paused);
    PauseMenu::instance->run_action(2);
    inGameOptionsMenu* options = PauseMenu::instance->options;
    ASSERT_TRUE(options->is_visible());
    const std::vector<uint32_t> frame = draw_interface();

    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "OK" : "CANCEL");
        const ImageButton* button = i == 0 ? options->ok_button : options->cancel_button;
        // Down a column through the button's left end, left of its label: the button's top and bottom edges are
        // the gold runs around its position.
        const int column = static_cast<int>(button->position.x) - 30;
        const int middle = static_cast<int>(button->position.y);
        int top = middle, bottom = middle;
        while (top > middle - 30 && !gold(rgb_of(frame[static_cast<size_t>(top * SCREEN_W + column)])))
            top--;
        while (bottom < middle + 30 && !gold(rgb_of(frame[static_cast<size_t>(bottom * SCREEN_W + column)])))
            bottom++;
        ASSERT_GT(top, middle - 30) << "no top edge";
        ASSERT_LT(bottom, middle + 30) << "no bottom edge";
        const Found label = find(frame, column + 3, top + 2, column + 58, bottom - 1, white);
        ASSERT_GT(label.count, 10) << "no label inside the button";
        EXPECT_NEAR((label.top + label.bottom) / 2.0f, (top + bottom) / 2.0f, 3.0f)
            << "the label sits off its button's middle";
    }
}

// The store opens at the right edge, its bottom 200 pixels above the screen's but its top never above the screen's
// (at 800 x 600 it would start 100 pixels above it, its close button and first row of goods out of reach); the hp
// gauge with its number plate stands at the top-left. At both window sizes the player keeps the hp figure in sight
// while trading. (The corner map at the top-right cannot be cleared: the store's frame is the ability chooser's
// 400 x 500 picture, so at 720 pixels its top stands at 20, and the map reaches down to 216.)
TEST_F(HudLayoutGLTest, TheStoreStandsOnTheScreenAndLeavesTheHpGaugeInSight)
{
    struct Case
    {
        int width, height;
    };
    const Case cases[] = {{1280, 720}, {800, 600}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        resize(c.width, c.height);
        ASSERT_TRUE(screen.enter());
        screen.on_resolution_changed(c.width, c.height);
        ASSERT_NE(StoreMenu::instance, nullptr);
        ASSERT_NE(Main_Bar::instance, nullptr);
        const HealthIndicator* gauge = Main_Bar::instance->hp_indicator;
        ASSERT_NE(gauge, nullptr);
        const Orvane::Rectangle<float> store(StoreMenu::instance->position.x, StoreMenu::instance->position.y,
                                             StoreMenu::instance->get_width(), StoreMenu::instance->get_height());
        EXPECT_GE(store.y, 0.0f) << "the close button and the first row of goods lie above the screen";
        EXPECT_LE(store.x + store.width, static_cast<float>(c.width));
        for (const Orvane::Rectangle<float>& part : {gauge->get_bounds(), gauge->get_value_text()->get_bounds()})
        {
            const bool apart = part.x + part.width <= store.x || store.x + store.width <= part.x ||
                               part.y + part.height <= store.y || store.y + store.height <= part.y;
            EXPECT_TRUE(apart) << "the store (" << store.x << "," << store.y << " " << store.width << "x"
                               << store.height << ") covers the hp gauge's part at (" << part.x << "," << part.y << " "
                               << part.width << "x" << part.height << ")";
        }
        screen.shutdown();
    }
}
