/*
 * Draws the main bar, and its game-pad version, into a 640 x 480 back buffer and judges them by
 * the colours of chosen pixels. The fixture prepares block-coloured art, a layout file, a hero
 * with ten spells and a bar bound to that hero. A test then sends a click or key, lets time pass
 * with advance(), draws, and only then reads pixels, since a reading shows the last drawing and
 * not the bar's present state. Because advance() moves the tweens in small fixed steps, animations
 * can be sampled half way as well as at their end.
 */
#include "game/gui/Main_Bar.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/GlobalIniReader.h"
#include "game/gui/AbilityMenu.h"
#include "game/gui/AbilitySlot.h"
#include "game/gui/AbilityTab.h"
#include "game/gui/HealthIndicator.h"
#include "game/gui/Main_Bar_GamePad.h"
#include "game/gui/XPIndicator.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "support/TempFolder.h"
#include "support/VirtualPad.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
constexpr int FRAME = 0;
const Orvane::Color ROW_PLAIN(66, 66, 66, 255);
const Orvane::Color ROW_SELECTED(33, 33, 33, 255);

// The bar over the 640 x 480 back buffer with the interface art of blocks (as in HudFixture: the chooser's frame
// from (100.4, 0) to (500.4, 404.4), its list clipped from y 20 to 392), a white "glow" texture and swatches for
// the gauges; a warrior hero with ten spells.
class Main_BarGLTest : public GuiGLFixture
{
protected:
    void SetUp() override
    {
        GuiGLFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // anything is built on top of it. TearDown still runs after a skip and finds empty
        // pointers.
        if (IsSkipped())
            return;
        add_swatch_sheet(resources, {{"back", 0, 0, 200}, {"fill", 0, 250, 0}});
        GuiTestResources::add_sheet(resources, "game_menus",
                                    {{"action_bkg_selected", 5, 64, 64},
                                     {"action_bkg_unselected", 4, 64, 64},
                                     {"ability_selection_opener", 6, 36, 36},
                                     {"ability_selection_opener_open", 7, 36, 36},
                                     {"shopkeeper_menu", FRAME, 400, 500},
                                     {"btn_abilities_menu_detailed", 1, 32, 32},
                                     {"btn_abilities_menu_compact", 2, 32, 32}});
        GuiTestResources::add_sheet(resources, "abilities", {{"icon", 8, 24, 24}});
        Orvane::Texture2D* glow = gfx->create_texture();
        // Four bytes per pixel, all 255: opaque white, so the colour the glow is drawn with is
        // what reaches the screen.
        const std::vector<uint8_t> white(8 * 8 * 4, 255);
        glow->create(8, 8, true);
        glow->update_pixels(white.data(), 8, 8);
        glow->name = "glow";
        resources.add_resource(Orvane::ResourceType_Texture, glow);

        resources.set_root_folder(folder.path());
        std::filesystem::create_directories(folder / "gui");
        // The stream is a temporary that closes at the end of this statement, so the layout is
        // complete on disk before the reader and the bar are made.
        std::ofstream(folder / "gui/menu_positions.gui")
            << "[Main_Bar]\nsheet=swatches\nHP_Bkg=back\nHP_Foreground=fill\nMana_Bkg=back\nMana_Foreground=fill\n"
               "ActionBkgUnselected=action_bkg_unselected\nXP_Pos=0,473\n";
        layouts = std::make_unique<GlobalIniReader>();
        settings = std::make_unique<ConfigManager>();
        hero = std::make_unique<Hero>(HeroClass_Warrior);
        GameScreen::instance = &screen;
        screen.hero = hero.get();
        for (int i = 0; i < 10; ++i)
        {
            auto spell = std::make_unique<Spell>();
            spell->name = spell->label = std::string(1, static_cast<char>('A' + i));
            spell->sheet = "abilities";
            spell->image = "icon";
            // The hero gets a plain pointer; ownership stays with the spells vector, which
            // outlives the hero because TearDown destroys the hero first. The spells are learned
            // before the bar is bound.
            ASSERT_TRUE(hero->learn_ability(spell.get()));
            spells.push_back(std::move(spell));
        }
        bar = std::make_unique<Main_Bar>(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 480.0f), 0.25f);
        bar->show(true, false);
        bar->bind_hero(hero.get());
    }
    void TearDown() override
    {
        // The bar goes first, while the hero it is bound to still exists, and the global screen
        // pointer is cleared before that hero is destroyed.
        bar.reset();
        GameScreen::instance = nullptr;
        hero.reset();
        settings.reset();
        layouts.reset();
        GuiGLFixture::TearDown();
    }

    void advance(float ms)
    {
        // Whole steps of 10 ms, rounded up: advance(125) runs 13 steps and so passes 130 ms.
        for (float spent = 0.0f; spent < ms; spent += 10.0f)
        {
            animation->update(10.0f);
            float elapsed = 10.0f;
            bar->update(elapsed);
        }
    }
    void click_opener()
    {
        push_button(SDL_BUTTON_LEFT, true);
        pump_and_frame();
        push_button(SDL_BUTTON_LEFT, false);
        pump_and_frame();
        // No menu manager exists here to route the pointer, so the bar is called directly, after
        // the frame that releases the button. The point passed is the opener's own position; the
        // pointer itself is not moved there.
        bar->on_mouse_up(bar->selection_opener->position);
    }
    void press_key(SDL_Keycode key)
    {
        push_key(key, true);
        pump_and_frame();
        // Called between the two frames, while the key is still down.
        bar->on_key_input();
        push_key(key, false);
        pump_and_frame();
    }
    // The row backgrounds' plain spot: left of the icon, on the row's first pixels.
    uint32_t row_pixel(int row) const
    {
        const Orvane::Rectangle<float> background =
            bar->ability_menu->get_list()->row_at(row)->get_background()->get_bounds();
        // Row bounds are measured inside the list's clip window, which starts 20 pixels down the
        // screen; the other 4 step in from the row's edge. A row whose background starts at y 0 is
        // read at y 24.
        return read_pixel(static_cast<int>(background.x) + 4, static_cast<int>(background.y) + 20 + 4);
    }
    static uint32_t tint(const Orvane::Color& c) { return rgba(c.r, c.g, c.b); }

    TestSupport::TempFolder folder;
    std::unique_ptr<GlobalIniReader> layouts;
    std::unique_ptr<ConfigManager> settings;
    GameScreen screen;
    std::unique_ptr<Hero> hero;
    std::vector<std::unique_ptr<Spell>> spells;
    std::unique_ptr<Main_Bar> bar;
};

TEST_F(Main_BarGLTest, AGaugeAtHalfFillsTheLowerHalfOfItsPicture)
{
    hero->set_base_stat(Stat_Hp, 100);
    hero->current_hp = 50;
    HealthIndicator gauge(Vector2<float>(0.0f, 0.0f), "swatches", "back", "fill", true);
    gauge.set_scale(100.0f);
    gauge.bind(Stat_Hp, hero.get());
    gauge.set_position(Vector2<float>(100.0f, 100.0f));
    float elapsed = 600.0f;
    gauge.update(elapsed);
    gauge.depth = 0.5f;
    draw_alone(gauge);
    // The fill is drawn at alpha 150 over the background; the number stands at the gauge's left edge.
    const uint32_t half = rgba(0, 250 * 150 / 255, 200 * 105 / 255);
    EXPECT_EQ(count_color(120, 100, 80, 50, rgba(0, 0, 200)), 80 * 50);
    EXPECT_EQ(count_color(120, 150, 80, 50, half), 80 * 50);
    // One pixel below and one above the gauge, which spans y 100 to 200.
    EXPECT_TRUE(pixel_near(read_pixel(150, 201), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(read_pixel(150, 99), rgba(0, 0, 0)));
}

// The layout puts the experience strip along the bottom of a 480-pixel screen. A screen made lower at run time (or
// a lower one from the start) keeps it along its own bottom edge, and a taller one where the layout put it.
TEST_F(Main_BarGLTest, TheExperienceStripStaysOnTheScreenWhateverItsHeight)
{
    struct Case
    {
        int width, height;
        float strip_y;
    };
    // The strip at 473 leaves 7 pixels on a 480 screen, so lower screens get height - 7: 400 gives
    // 393 and 360 gives 353. The two taller cases come after the low ones on purpose: they show
    // that the layout's own 473 comes back and the last lowered value doesn't stick.
    for (const Case& c :
         {Case{640, 400, 393.0f}, Case{600, 360, 353.0f}, Case{640, 480, 473.0f}, Case{800, 600, 473.0f}})
    {
        SCOPED_TRACE(c.height);
        resize(c.width, c.height);
        bar->on_screen_resize(c.width, c.height);
        EXPECT_FLOAT_EQ(bar->xp_indicator->position.y, c.strip_y);
        EXPECT_FLOAT_EQ(bar->xp_indicator->position.x, 0.0f);
        EXPECT_FLOAT_EQ(bar->xp_indicator->full_size.x, static_cast<float>(c.width)) << "across the whole screen";
    }
    // Gives the back buffer its usual size again, which the fixed pixel positions of the other
    // tests count on.
    resize(WIDTH, HEIGHT);
}

TEST_F(Main_BarGLTest, TheOpenerScalesTheChooserInWithItsRowsClippedToTheFrame)
{
    click_opener();
    ASSERT_TRUE(bar->is_selection_open());
    advance(10.0f);
    draw_alone(*bar);
    EXPECT_FALSE(pixel_near(read_pixel(300, 200), block_color(FRAME))) << "it starts small";
    EXPECT_FALSE(pixel_near(read_pixel(150, 50), block_color(FRAME)));

    advance(125.0f);
    draw_alone(*bar);
    // About half its size, still hanging from the opener's corner.
    EXPECT_TRUE(pixel_near(read_pixel(450, 350), block_color(FRAME)));
    EXPECT_FALSE(pixel_near(read_pixel(150, 50), block_color(FRAME)));

    advance(200.0f);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(read_pixel(150, 10), block_color(FRAME))) << "above the clip window";
    EXPECT_TRUE(pixel_near(read_pixel(117, 25), tint(ROW_SELECTED))) << "the first row";
    // The rows run far below the frame; the clip window ends at 392.
    EXPECT_TRUE(pixel_near(read_pixel(117, 396), block_color(FRAME)));
    // The frame ends at 404, so y 420 is bare screen; a row drawn there would have escaped the
    // clip window.
    EXPECT_TRUE(pixel_near(read_pixel(117, 420), rgba(0, 0, 0)));
}

TEST_F(Main_BarGLTest, APickPulsesTheGlowForASecond)
{
    const Main_Bar::ActionContainer* container = bar->action_containers[Main_Bar::ABILITY_ACTION];
    // Beside the 64 x 64 container, inside the glow 1.6 times as large around it.
    const int x = static_cast<int>(container->position.x) - 40;
    const int y = static_cast<int>(container->position.y);
    // Lets any pulse begun while the bar was set up run out, so the spot starts black.
    advance(1100.0f);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(read_pixel(x, y), rgba(0, 0, 0)));

    // Key 2 picks the second spell with the chooser closed. The picture is read before time moves
    // on, when the pulse is at its brightest.
    press_key(SDLK_2);
    ASSERT_EQ(container->ability, spells[1].get());
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(read_pixel(x, y), rgba(190, 190, 0), 8));
    advance(500.0f);
    draw_alone(*bar);
    EXPECT_FALSE(pixel_near(read_pixel(x, y), rgba(0, 0, 0), 8)) << "fading";
    // 500 + 510 makes 1010 ms, just past the second the pulse lasts, so the alpha must be exactly
    // 0.
    advance(510.0f);
    EXPECT_EQ(container->get_glow()->color.a, 0);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(read_pixel(x, y), rgba(0, 0, 0)));
}

TEST_F(Main_BarGLTest, KeysOneAndTwoSelectTheirRows)
{
    click_opener();
    // row_pixel works from unscaled positions, so the chooser has to finish scaling in before a
    // row is read.
    advance(300.0f);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_pixel(0), tint(ROW_SELECTED)));
    EXPECT_TRUE(pixel_near(row_pixel(1), tint(ROW_PLAIN)));

    press_key(SDLK_2);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_pixel(0), tint(ROW_PLAIN)));
    EXPECT_TRUE(pixel_near(row_pixel(1), tint(ROW_SELECTED)));

    press_key(SDLK_1);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_pixel(0), tint(ROW_SELECTED)));
    EXPECT_TRUE(pixel_near(row_pixel(1), tint(ROW_PLAIN)));
}
} // namespace

namespace
{
// The game-pad bar over the same screen, listing the general menu's chooser; the hero's ten spells are its rows.
// Rows are drawn as their backgrounds: the selected one (33, 33, 33) 400 pixels wide, the others (66, 66, 66) 350.
TEST_F(Main_BarGLTest, ThePadBarsRowsSlideInFromTheLeftAndTheDpadMovesTheWideRow)
{
    // The fixture's own bar is dropped first, so the game-pad bar takes its place and the helpers
    // such as advance() work on it unchanged.
    bar.reset();
    AbilityMenu_Gamepad general_menu_chooser(Vector2<float>(600.0f, 440.0f), Vector2<float>(560.0f, 400.0f));
    bar = std::make_unique<Main_Bar_GamePad>(Vector2<float>(0.0f, 0.0f), Vector2<float>(640.0f, 480.0f),
                                             &general_menu_chooser, 0.25f);
    bar->show(true, false);
    bar->bind_hero(hero.get());
    auto& pad_bar = static_cast<Main_Bar_GamePad&>(*bar);
    // A spot on row i's background, `from_left` pixels from the screen's left edge, just below the row's top.
    const auto row_spot = [&pad_bar](int i, int from_left)
    { return read_pixel(from_left, static_cast<int>(pad_bar.list_rows[static_cast<size_t>(i)]->position.y) + 3); };

    pad_bar.open_ability_selection();
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_spot(0, 20), rgba(0, 0, 0))) << "the rows start left of the screen";
    advance(80.0f);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_spot(0, 20), tint(ROW_SELECTED))) << "half way in";
    // Half way in, the 400-pixel row reaches only to about x 200: 20 is covered and 300 is not.
    EXPECT_TRUE(pixel_near(row_spot(0, 300), rgba(0, 0, 0)));
    advance(100.0f);
    draw_alone(*bar);
    // x 380 lies between the two widths, so it is covered only by the selected row.
    EXPECT_TRUE(pixel_near(row_spot(0, 380), tint(ROW_SELECTED))) << "the selected row is 400 wide";
    EXPECT_TRUE(pixel_near(row_spot(1, 200), tint(ROW_PLAIN)));
    EXPECT_TRUE(pixel_near(row_spot(1, 380), rgba(0, 0, 0))) << "the others 350";

    TestSupport::VirtualPad pad;
    // This frame lets the input notice the new pad before its first button goes down.
    pump_and_frame();
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pump_and_frame();
    pad.set_button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    pump_and_frame();
    ASSERT_TRUE(bar->on_pad_button_pressed(pad.pad()));
    advance(200.0f);
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_spot(1, 380), tint(ROW_SELECTED))) << "the next row is the wide one";
    EXPECT_TRUE(pixel_near(row_spot(0, 380), rgba(0, 0, 0)));
    EXPECT_TRUE(pixel_near(row_spot(0, 200), tint(ROW_PLAIN)));
    // Moving the selection is enough to put the spell into the ability container; no confirming
    // press is needed.
    EXPECT_EQ(bar->action_containers[Main_Bar::ABILITY_ACTION]->ability, spells[1].get());

    pad_bar.close_ability_selection();
    // Nothing is advanced between closing and drawing, so the rows must vanish at once and not
    // slide out.
    draw_alone(*bar);
    EXPECT_TRUE(pixel_near(row_spot(1, 200), rgba(0, 0, 0))) << "a closed list is not drawn";
    // The chooser is a local that the bar was given a pointer to, so the bar must go before this
    // scope ends; TearDown would be too late. Draining the errors afterwards covers the bar's
    // destruction too.
    bar.reset();
    EXPECT_EQ(drain_gl_errors(), 0u);
}
} // namespace
