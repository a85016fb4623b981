/*
 * Drives a MenusBar through pointer and key events and checks where its buttons stand, what a
 * click on them does and how long they stay lit. The four menus are built first; each test then
 * makes the bar, which is laid out by a resize and registered with a new menu manager. Clicks aim
 * at the centre of a button's current bounds, and the outcome is read from the menus' visibility,
 * the screen's state, the sounds played and the highlights. The bar must cope with menus that are
 * opened, closed or destroyed without its help.
 */
#include "game/gui/MenusBar.h"

#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/screens/PauseMenu.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The run's four menus, all closed, and the bar over the 640 x 480 screen, placed by a resize as the screen's
// set-up does and registered with the menu manager; pointer and keys come as SDL events.
class MenusBarTest : public HudFixture
{
protected:
    // The menus come before the bar, which is left to make_menus_bar() so that a test can set
    // config->compact_gui before the layout is worked out.
    void SetUp() override
    {
        HudFixture::SetUp();
        inventory = std::make_unique<Menu_Inventory>();
        journal = std::make_unique<Menu_Journal>(Vector2<float>(320.0f, 230.0f));
        minimap = std::make_unique<MiniMap>(Vector2<float>(100.0f, 100.0f), Vector2<float>(256.0f, 256.0f));
        pause = std::make_unique<PauseMenu>(Vector2<float>(320.0f, 240.0f));
    }
    void TearDown() override
    {
        // Reverse order of building: the bar goes before the menus its buttons point at, and all
        // of them before the fixture beneath.
        menus_bar.reset();
        pause.reset();
        minimap.reset();
        journal.reset();
        inventory.reset();
        HudFixture::TearDown();
    }

    void make_menus_bar()
    {
        // A new manager for each bar, so a second call in the same test does not add to the list
        // of the first.
        manager = std::make_unique<guiMenuManager>();
        menus_bar = std::make_unique<MenusBar>(Vector2<float>(0.0f, 440.0f));
        menus_bar->show(true, false);
        menus_bar->on_screen_resize(640, 480);
        manager->add_menu(menus_bar.get());
    }
    MenusBar::MenuButton* button(int index) const { return menus_bar->get_button(index); }
    // A point inside the button, whatever its pivot.
    static Vector2<float> inside(const MenusBar::MenuButton& b)
    {
        const Orvane::Rectangle<float> bounds = b.get_bounds();
        return Vector2<float>(bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f);
    }
    // The bounds are read at the moment of the click, so it follows whatever layout the last
    // resize gave.
    void click_button(int index) { click_on(inside(*button(index)).x, inside(*button(index)).y); }

    std::unique_ptr<Menu_Inventory> inventory;
    std::unique_ptr<Menu_Journal> journal;
    std::unique_ptr<MiniMap> minimap;
    std::unique_ptr<PauseMenu> pause;
    std::unique_ptr<MenusBar> menus_bar;
};

TEST_F(MenusBarTest, TheButtonsStandInARowAboveTheBottomLeftCorner)
{
    // One layout: first is where both the first button and the background stand, and placed lists
    // the buttons shown, from left to right.
    struct Case
    {
        bool compact;
        Vector2<float> first;
        float width; // of a button
        std::vector<int> placed;
    };
    // Full size: buttons 48 wide at x = 15, 78, 141 and 204, with y = 440 - 27.6 = 412.4. Compact:
    // buttons 38.4 wide at x = 4, 57.4 and 110.8, with y = 440 - 9.6 = 430.4.
    const Case cases[] = {
        {false, {15.0f, 440.0f - 23.0f * 1.2f}, 40.0f * 1.2f, {0, 1, 2, 3}},
        // The journal's button is left out and the others close up.
        {true, {4.0f, 440.0f - 10.0f * 1.2f * 0.8f}, 40.0f * 0.96f, {0, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.compact);
        config->compact_gui = c.compact;
        make_menus_bar();
        EXPECT_EQ(menus_bar->position, Vector2<float>(0.0f, 440.0f));
        Vector2<float> expected = c.first;
        for (int index : c.placed)
        {
            SCOPED_TRACE(index);
            EXPECT_FALSE(button(index)->disabled);
            EXPECT_TRUE(button(index)->is_visible());
            EXPECT_FLOAT_EQ(button(index)->get_width(), c.width);
            EXPECT_EQ(button(index)->position, expected);
            // The gap of 15 is the same in both layouts; the compact one shrinks the buttons but
            // not the space between them.
            expected.x += c.width + 15.0f;
        }
        EXPECT_EQ(button(MenusBar::JOURNAL_BUTTON)->disabled, c.compact);
        EXPECT_EQ(button(MenusBar::JOURNAL_BUTTON)->is_visible(), !c.compact);
        const float s = c.compact ? 0.8f : 1.0f;
        EXPECT_EQ(menus_bar->get_background()->position, c.first);
        // Only placed buttons count: 4 * 63 + 20 = 272 at full size, 3 * 53.4 + 20 = 180.2 when
        // compact.
        EXPECT_FLOAT_EQ(menus_bar->get_width(), static_cast<float>(c.placed.size()) * (c.width + 15.0f) + 20.0f);
        EXPECT_FLOAT_EQ(menus_bar->get_height(), 64.8f * s);
        // The bar goes before the next round replaces the manager it is registered with.
        menus_bar.reset();
    }
}

TEST_F(MenusBarTest, TheMapButtonOpensAndClosesTheMapAndStaysLitWhileItIsOpen)
{
    make_menus_bar();
    MenusBar::MenuButton* map = button(MenusBar::MAP_BUTTON);
    click_button(MenusBar::MAP_BUTTON);
    EXPECT_TRUE(minimap->is_visible());
    EXPECT_TRUE(played("ingame_menus_bar_button"));
    EXPECT_TRUE(map->is_highlighted());
    move_to(300.0f, 200.0f);
    EXPECT_TRUE(map->is_highlighted()) << "lit while the map is open, wherever the pointer is";
    EXPECT_FALSE(button(MenusBar::INVENTORY_BUTTON)->is_highlighted());

    // Closed again: the hover lights the button until the pointer leaves, or for at most a second.
    click_button(MenusBar::MAP_BUTTON);
    EXPECT_FALSE(minimap->is_visible());
    // One pixel beside the point just clicked, so that the pointer really moves and the hover is
    // noticed.
    move_to(inside(*map).x + 1.0f, inside(*map).y);
    EXPECT_TRUE(map->is_highlighted());
    move_to(300.0f, 200.0f);
    EXPECT_FALSE(map->is_highlighted()) << "the pointer left";

    move_to(inside(*map).x, inside(*map).y);
    ASSERT_TRUE(map->is_highlighted());
    // The pointer stays on the button this time, so it is the passing of time alone that puts the
    // light out.
    run(1000.0f);
    EXPECT_FALSE(map->is_highlighted()) << "re-synchronised within a second";
}

TEST_F(MenusBarTest, HighlightsFollowMenusOpenedElsewhereWithinASecond)
{
    make_menus_bar();
    // Opened directly, not through the bar, so the bar can learn of it only by looking at the
    // menu's state again.
    inventory->set_visible(true);
    run(1000.0f);
    EXPECT_TRUE(button(MenusBar::INVENTORY_BUTTON)->is_highlighted());
    inventory->set_visible(false);
    // No time is run between closing the menu and the check below: the key route itself brings the
    // highlight up to date, although it reports the key as not taken.
    EXPECT_FALSE(manager->route_key_input()) << "a key only re-synchronises";
    EXPECT_FALSE(button(MenusBar::INVENTORY_BUTTON)->is_highlighted());
}

TEST_F(MenusBarTest, TheMainMenuButtonPausesInsteadOfOpeningThePauseMenu)
{
    make_menus_bar();
    click_button(MenusBar::MAIN_MENU_BUTTON);
    EXPECT_EQ(screen.get_state(), GameScreen_Paused) << "the game pauses, and pausing shows the pause menu";
    EXPECT_TRUE(pause->is_visible());
    EXPECT_TRUE(played("ingame_menus_bar_button"));
}

TEST_F(MenusBarTest, AReleaseOfEitherButtonOnAButtonThatIsThereToggles)
{
    config->compact_gui = true;
    make_menus_bar();
    click_on(5.0f, 470.0f); // on the bar, beside the buttons
    EXPECT_FALSE(minimap->is_visible());
    EXPECT_FALSE(inventory->is_visible());
    EXPECT_FALSE(played("ingame_menus_bar_button"));
    // The hidden journal button's old place is the map's now.
    click_button(MenusBar::MAP_BUTTON);
    EXPECT_TRUE(minimap->is_visible());
    EXPECT_FALSE(journal->is_visible());
    // The bar takes any release the menus are given: the right button's too.
    click_on(inside(*button(MenusBar::MAP_BUTTON)).x, inside(*button(MenusBar::MAP_BUTTON)).y, SDL_BUTTON_RIGHT);
    EXPECT_FALSE(minimap->is_visible());
    click_on(inside(*button(MenusBar::INVENTORY_BUTTON)).x, inside(*button(MenusBar::INVENTORY_BUTTON)).y,
             SDL_BUTTON_RIGHT);
    EXPECT_TRUE(inventory->is_visible());
}

TEST_F(MenusBarTest, TheBarNeverTakesAKey)
{
    make_menus_bar();
    // Each key is let go and stepped before the next is pressed, so one key at a time is down
    // while the route is asked.
    for (SDL_Keycode key : {SDLK_i, SDLK_m, SDLK_ESCAPE, SDLK_SPACE})
    {
        push_key(key, true);
        step();
        EXPECT_FALSE(manager->route_key_input());
        push_key(key, false);
        step();
    }
}

TEST_F(MenusBarTest, AMenuThatGoesFirstIsForgotten)
{
    make_menus_bar();
    // Destroyed while the bar still holds a button for it. That button's pointer must become null,
    // or the click below would reach a dead menu.
    minimap.reset();
    EXPECT_EQ(button(MenusBar::MAP_BUTTON)->menu, nullptr);
    click_button(MenusBar::MAP_BUTTON);
    EXPECT_FALSE(inventory->is_visible());
    EXPECT_FALSE(journal->is_visible());
    EXPECT_EQ(screen.get_state(), GameScreen_Playing);
    // Longer than the second between two synchronisations, so at least one has passed over the
    // button that has no menu.
    run(1100.0f);
    EXPECT_FALSE(button(MenusBar::MAP_BUTTON)->is_highlighted());
}
} // namespace
