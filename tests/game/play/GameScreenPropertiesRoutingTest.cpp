/*
 * Drives the item pop-up through real pointer and button events and checks what it makes of them.
 * Each test finds its target from the panel's own geometry, moves the pointer there, then presses
 * and releases the left button. The click either reaches the callback, which records the action
 * and the object, or misses the panel and closes it with nothing recorded.
 */
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Properties_Label.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The run's pop-up over a small floor, showing an item with the buttons "Drink" and "Drop" (60 x 20 pictures
// hanging from their centres), its clicks recorded.
class GameScreenPropertiesRoutingTest : public GameScreenPlayFixture
{
protected:
    void SetUp() override
    {
        auto* sheet = new Orvane::SpriteSheet(Properties_Label::SHEET);
        for (const char* name :
             {Properties_Label::BACKGROUND, Properties_Label::ACTION_BUTTON, Properties_Label::ACTION_BUTTON_HOVER})
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = name;
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(0.0f, 0.0f, 60.0f, 20.0f);
            // Half of 60 by 20, so a button's position is the middle of its picture and pointing
            // at that position lands well inside it.
            area->origin = Orvane::Vector2<float>(30.0f, 10.0f);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        start({"#####", //
               "#@..#", //
               "#####"});
        panel = std::make_unique<Properties_Label>(true, 0.13f);
        panel->clear();
        potion = make_item("Potion", ItemType_Drink);
        // The action text is split at the bar in order, so buttons[0] is "Drink" and buttons[1] is
        // "Drop".
        panel->add_item_rows(potion, Vector2<float>(100.0f, 100.0f), "Drink|Drop", false);
        panel->action_callback = Properties_Label::ActionCallback(this, &GameScreenPropertiesRoutingTest::on_action);
        ASSERT_EQ(panel->buttons.size(), 2u);
    }
    void TearDown() override
    {
        // The panel goes first, while the item it was given still exists.
        panel.reset();
        potion->release();
    }
    void on_action(const std::string& action, GameObject* object) { calls.emplace_back(action, object); }
    // Where the SDL pointer must go for the game to see it at `at`.
    void point_at(const Vector2<float>& at)
    {
        // The event carries whole pixels, so the expected position is rounded down too: 100.5 is
        // sent, and compared, as 100.
        const Vector2<float> pixel(std::floor(at.x), std::floor(at.y));
        pointer(pixel.x, pixel.y);
        tick();
        ASSERT_EQ(Orvane::Mouse::instance->get_position(), pixel) << "window pixels are the game's";
    }
    void release_left()
    {
        // Press and release each get a frame of their own, so the screen sees two separate changes
        // of the button.
        button(SDL_BUTTON_LEFT, true);
        tick();
        button(SDL_BUTTON_LEFT, false);
        tick();
    }

    std::unique_ptr<Properties_Label> panel;
    Item* potion = nullptr;
    std::vector<std::pair<std::string, GameObject*>> calls;
};
} // namespace

TEST_F(GameScreenPropertiesRoutingTest, ThePointerOverThePanelHighlightsAndClicksItsButtons)
{
    const Vector2<float> drop = panel->buttons[1]->position;
    point_at(drop);
    EXPECT_TRUE(panel->buttons[1]->is_highlighted());
    EXPECT_FALSE(panel->buttons[0]->is_highlighted());

    release_left();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(std::string("Drop"), static_cast<GameObject*>(potion)));
    EXPECT_FALSE(panel->is_visible());
}

TEST_F(GameScreenPropertiesRoutingTest, AReleaseOutsideThePanelClosesItWithoutAnAction)
{
    const Orvane::Rectangle<float> bounds = panel->get_bounds();
    // 40 pixels past the right edge, at the height of the panel's top.
    point_at(Vector2<float>(bounds.get_right() + 40.0f, bounds.y));
    release_left();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(panel->is_visible());
    EXPECT_EQ(panel->target, nullptr);
}
