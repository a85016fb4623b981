/*
 * Checks which tiles a TileSelector marks, at what depth, and how long its click marker lives.
 * Floors are built from text, and draw() reads the items the selector queues in a sprite batch, so
 * tests compare tiles, colours and depths instead of pixels. Colour tells the markers apart: the
 * area and the single tile get tints of their own, the click marker is green and the target marker
 * white. The selector works with the current floor, the hero of the current GameScreen and, for
 * the stick hint, the player's pad, so the fixtures set these up before a selector is made.
 */
#include "game/gui/TileSelector.h"

#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "engine/graphics/SpriteAnimation.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/SpriteBatchItem.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "game/data/ConfigManager.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/TurnHandler.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace Murkhollow;
using Orvane::Color;
using Orvane::Rectangle;
using Orvane::Vector2;

namespace
{
const Color AREA_TINT(255, 0, 0, 150);
const Color CLICK_GREEN(0, 230, 0, 255);
const Color WHITE(255, 255, 255, 255);
const Color SINGLE_TINT(0, 0, 255, 255); // given to the single-tile marker by the tests, to tell it apart

using Tiles = std::set<std::pair<int, int>>;

// A floor drawn as text (FloorMapFixture), the marker picture with its pivot at its centre as the content has it,
// a sprite batch over a recording device whose queue the tests read, and a run with a hero.
class TileSelectorTest : public FloorMapFixture
{
protected:
    // Puts the marker picture in the resources under the names the selector asks for, and makes
    // this fixture's screen, with its hero, the current one.
    TileSelectorTest() : hero(HeroClass_Warrior)
    {
        gfx.set_back_buffer(640, 480);
        auto* sheet = new Orvane::SpriteSheet(TileSelector::SHEET);
        auto* area = new Orvane::SpriteSheetArea();
        area->name = TileSelector::AREA;
        area->texture_name = "atlas";
        area->source = Rectangle<float>(0.0f, 0.0f, 24.0f, 24.0f);
        area->origin = Vector2<float>(12.0f, 12.0f);
        sheet->add_area(area);
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        GameScreen::instance = &screen;
        screen.hero = &hero;
    }
    // The screen is a member of the fixture, so the global pointer to it must be cleared before it
    // goes.
    ~TileSelectorTest() override { GameScreen::instance = nullptr; }

    // A copy of what matters in a queued item, since the batch's own items are given up at the end
    // of draw().
    struct Drawn
    {
        Vector2<float> at;
        Color color;
        float depth;
    };
    // What one draw of the selector queues.
    std::vector<Drawn> draw(TileSelector& selector)
    {
        batch.begin();
        selector.draw();
        std::vector<Drawn> out;
        const Orvane::SpriteBatchGroup* group = batch.get_current_group();
        for (int i = 0; i < group->item_count; ++i)
        {
            const Orvane::SpriteBatchItem* item = group->items[static_cast<size_t>(i)];
            out.push_back(Drawn{Vector2<float>(item->destination.x, item->destination.y), item->color, item->depth});
        }
        // Drops the queue without an end(), so nothing reaches the device and the next call sees
        // only its own items.
        batch.reset_groups();
        return out;
    }
    // The tiles whose top-left corners got a marker of that colour.
    Tiles tiles_drawn(TileSelector& selector, const Color& color)
    {
        // A tile is 24 pixels a side, so a corner at (72, 48) is tile (3, 2). Being a set, the
        // result does not show a tile marked twice.
        Tiles out;
        for (const Drawn& drawn : draw(selector))
            if (drawn.color == color)
                out.insert({static_cast<int>(drawn.at.x) / 24, static_cast<int>(drawn.at.y) / 24});
        return out;
    }
    // Counts items, not tiles, so two markers on the same tile count as two.
    int count_drawn(TileSelector& selector, const Color& color)
    {
        const std::vector<Drawn> all = draw(selector);
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [&](const Drawn& d) { return d.color == color; }));
    }
    // The tiles of the map not holding a wall and in view.
    Tiles open_tiles_in_view() const
    {
        Tiles out;
        for (int x = 0; x < floor->grid_size.x; ++x)
            for (int y = 0; y < floor->grid_size.y; ++y)
                if (tile(x, y)->type != Tile_Wall && tile(x, y)->in_view)
                    out.insert({x, y});
        return out;
    }
    // Depth falls from 0.97 at row 0 as the rows go down the screen, and a smaller depth lies in
    // front. On a floor of 20 rows a row is worth 0.86 / 20 = 0.043, so row 5 lies at 0.755.
    float depth_of_row(int row) const { return 0.97f - static_cast<float>(row) * 0.86f / floor->grid_size.y; }

    RecordingGfx gfx;
    Orvane::SpriteBatch batch;
    Hero hero;
    GameScreen screen;
};

// ',' marks floor out of view.
const std::vector<std::string> ROOM = {
    "#######", "#.....#", "#..,..#", "#.....#", "#######",
};

TEST_F(TileSelectorTest, AnAreaMarksOnlyTheTilesInViewThatAreNotWallsAndStaysOnTheFloor)
{
    build(ROOM);
    set_seen(true);
    // Done after set_seen(true), so that this one floor tile alone is out of view.
    tile(find(','))->in_view = false;
    TileSelector selector;
    struct Case
    {
        Rectangle<int> area;
        Tiles expected;
    };
    // Areas are x, y, width and height. The second covers columns 2 to 4 and rows 1 to 3, nine
    // tiles, and loses the unseen one at (3, 2), which leaves eight.
    const Case cases[] = {
        {{0, 0, 3, 3}, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},                                 // beside two walls
        {{2, 1, 3, 3}, {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}}, // around the unseen tile
        {{-1, -1, 3, 3}, {{1, 1}}},                                                       // half off the floor's corner
        {{5, 3, 3, 3}, {{5, 3}}}, // past the right and bottom edges
        {{7, 0, 3, 3}, {}},       // beside the floor
        {{2, 2, 0, 0}, {}},       // empty
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.area.x << "," << c.area.y << " " << c.area.width << "x" << c.area.height);
        selector.show_area(c.area, AREA_TINT, false);
        EXPECT_EQ(tiles_drawn(selector, AREA_TINT), c.expected);
    }
}

TEST_F(TileSelectorTest, AnAreaOfTenThousandTilesASideVisitsOnlyTheFloor)
{
    build(ROOM);
    set_seen(true);
    TileSelector selector;
    // The third area's right edge, 2 + 2147483647, does not fit in an int, so clipping must not
    // depend on that sum. The fourth begins far to the right of the floor and ends far above it,
    // so it marks nothing.
    for (const Rectangle<int>& area :
         {Rectangle<int>(-5000, -5000, 10000, 10000), Rectangle<int>(0, 0, 10000, 10000),
          Rectangle<int>(2, 2, 2147483647, 2147483647), Rectangle<int>(2147483000, -2147483000, 600, 600)})
    {
        selector.show_area(area, AREA_TINT, false);
        const Rectangle<int> walked = selector.area_on_floor();
        // The part to walk must already be cut to the floor before drawing: here at most 7 x 5
        // tiles.
        EXPECT_GE(walked.x, 0);
        EXPECT_GE(walked.y, 0);
        EXPECT_LE(walked.x + walked.width, floor->grid_size.x);
        EXPECT_LE(walked.y + walked.height, floor->grid_size.y);
        const auto start = std::chrono::steady_clock::now();
        const Tiles marked = tiles_drawn(selector, AREA_TINT);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50)) << "not 10^8 tiles";
        // Lower bounds are enough to work out the expected tiles: the first three areas reach past
        // the floor's right and bottom edges, and no tile is as far right as the fourth's left
        // edge.
        Tiles expected;
        for (const auto& open : open_tiles_in_view())
            if (open.first >= std::max(area.x, 0) && open.second >= std::max(area.y, 0))
                expected.insert(open);
        EXPECT_EQ(marked, expected);
    }
}

TEST_F(TileSelectorTest, DepthsFollowTheRows)
{
    // Twenty rows make the step between rows 0.043, wide enough to tell a neighbouring row's
    // depth.
    build(std::vector<std::string>(20, std::string(10, '.')));
    set_seen(true);
    TileSelector selector;
    selector.show_area(Rectangle<int>(2, 6, 3, 3), AREA_TINT, false);
    EXPECT_FLOAT_EQ(selector.get_area_marker()->depth, depth_of_row(5)) << "the row above the area";
    for (const Drawn& drawn : draw(selector))
        EXPECT_FLOAT_EQ(drawn.depth, depth_of_row(5));
    // An area reaching the first row takes that row's depth: one from above the floor would lie behind the tiles.
    for (int top : {1, 0, -3})
    {
        selector.show_area(Rectangle<int>(2, top, 3, 3), AREA_TINT, false);
        // For tops 1, 0 and -3 the row above is 0, -1 and -4, and all three end at row 0 with
        // 0.97. Row -1 would give 1.013.
        EXPECT_FLOAT_EQ(selector.get_area_marker()->depth, depth_of_row(std::max(top - 1, 0))) << top;
        EXPECT_LT(selector.get_area_marker()->depth, Tile::DEPTH);
    }

    GameObject* creature = make_object(Object_Entity);
    creature->tile = Vector2<int>(4, 11);
    creature->position = floor->tile_to_character_position(4, 11);
    selector.show_target_marker(creature);
    // The target marker takes the depth of the creature's own row, 0.97 - 11 * 0.043 = 0.497, not
    // that of the row above as an area does.
    EXPECT_FLOAT_EQ(selector.get_target_marker()->depth, depth_of_row(11));
    // Half a tile to the left of the creature's position and 0.7 of a tile, 16.8 pixels, above it.
    EXPECT_EQ(selector.get_target_marker()->position, creature->position - Vector2<float>(12.0f, 24.0f * 0.7f));

    selector.flash_tile_marker(Vector2<int>(3, 14));
    EXPECT_FLOAT_EQ(selector.get_click_marker()->depth, depth_of_row(14));
    EXPECT_EQ(selector.get_click_marker()->position, Vector2<float>(72.0f, 336.0f)) << "the tile's top-left corner";
}

TEST_F(TileSelectorTest, AClickMarkerStaysUntilTheFirstTickAfterTheHeroStops)
{
    build(std::vector<std::string>(3, std::string(12, '.')));
    TileSelector selector;
    hero.tile = Vector2<int>(1, 1);
    selector.flash_tile_marker(Vector2<int>(1, 1));
    // 499 ms and then 2 ms more: the two updates fall on either side of the 500 ms the marker is
    // sure to stay.
    float elapsed = 499.0f;
    selector.update(elapsed);
    EXPECT_TRUE(selector.click_marker_shown) << "at least 500 ms";
    elapsed = 2.0f;
    selector.update(elapsed);
    EXPECT_FALSE(selector.click_marker_shown) << "the hero stood still";

    // A four-step walk: each step walks 250 ms, then the hero stands 50 ms before the next, while the automatic
    // walk goes on until the target is reached, at 1200 ms.
    TurnHandler turns;
    turns.add_actor(&hero);
    // The test leaves this on after the arrival, so the end of the walk shows only in the hero's
    // tile and walk state.
    turns.auto_walk = true;
    turns.auto_walk_steps = 4;
    turns.auto_walk_target = Vector2<int>(5, 1);
    selector.flash_tile_marker(turns.auto_walk_target);
    float hidden_at = -1.0f;
    // Ticks of 10 ms. The bound of 2500 ends the loop if the marker is never hidden, and hidden_at
    // then stays at -1.
    for (float t = 10.0f; t <= 2500.0f && hidden_at < 0.0f; t += 10.0f)
    {
        // The step number is the count of full 300 ms spans, at most 4: at 510 ms the hero is on
        // step 1, at column 2, and from 1200 ms on he stands at column 5, the target.
        const int step = std::min(static_cast<int>(t / 300.0f), 4);
        hero.tile = Vector2<int>(1 + step, 1);
        hero.walk_state = step < 4 && std::fmod(t, 300.0f) < 250.0f ? WalkableObject::WALK_STATE_WALKING
                                                                    : WalkableObject::WALK_STATE_STANDING;
        elapsed = 10.0f;
        selector.update(elapsed);
        if (!selector.click_marker_shown)
            hidden_at = t;
    }
    // The time must pass 500 ms, not just reach it, so with ticks of 10 the first test comes at
    // 510, and the count then starts again. At 510 and 1020 the hero is 210 and 120 ms into a step
    // and walking, so the marker stays until the third test.
    EXPECT_FLOAT_EQ(hidden_at, 1530.0f) << "tested at 510, 1020 and 1530 ms; the walk ended at 1200";
}

TEST_F(TileSelectorTest, AHiddenSelectorDrawsOnlyAVisibleTargetMarker)
{
    build(ROOM);
    set_seen(true);
    TileSelector selector;
    selector.show_area(Rectangle<int>(1, 1, 2, 2), AREA_TINT, false);
    selector.flash_tile_marker(Vector2<int>(3, 3));
    GameObject* creature = make_object(Object_Entity);
    creature->tile = Vector2<int>(2, 2);
    creature->position = floor->tile_to_character_position(2, 2);
    selector.show_target_marker(creature);

    // All four tiles of the 2 x 2 area are open and in view.
    EXPECT_EQ(count_drawn(selector, AREA_TINT), 4);
    EXPECT_EQ(count_drawn(selector, CLICK_GREEN), 1);
    EXPECT_EQ(count_drawn(selector, WHITE), 1) << "the target marker";

    // Hiding the selector takes the area and the click marker with it, but the target marker goes
    // by its own visibility, which is switched off separately below.
    selector.set_visible(false);
    EXPECT_EQ(count_drawn(selector, AREA_TINT), 0);
    EXPECT_EQ(count_drawn(selector, CLICK_GREEN), 0);
    EXPECT_EQ(count_drawn(selector, WHITE), 1);

    selector.get_target_marker()->set_visible(false);
    EXPECT_TRUE(draw(selector).empty());
}

TEST_F(TileSelectorTest, TheGamePadLayoutShowsNoSingleTileMarkerAndKeepsAFlashedClickMarker)
{
    build(ROOM);
    set_seen(true);
    for (bool pad_mode : {false, true})
    {
        SCOPED_TRACE(pad_mode);
        TileSelector selector;
        selector.pad_mode = pad_mode;
        selector.set_mode(TileSelector::MODE_SINGLE);
        // A tint of its own, so that the single-tile marker is not mistaken for the white target
        // marker or the green click marker.
        selector.color = SINGLE_TINT;
        selector.set_tile_position(2, 3);
        const Tiles expected = pad_mode ? Tiles() : Tiles{{2, 3}};
        EXPECT_EQ(tiles_drawn(selector, SINGLE_TINT), expected);

        selector.flash_tile_marker(Vector2<int>(4, 2));
        // Ten times the 500 ms a click marker is sure to stay, with the hero standing still, so
        // nothing but the pad layout can keep it.
        float elapsed = 5000.0f;
        selector.update(elapsed);
        EXPECT_EQ(selector.click_marker_shown, pad_mode);
    }
}

TEST_F(TileSelectorTest, WithoutAFloorNothingIsPlacedOrDrawn)
{
    TileSelector selector;
    // The selector is made while there is a floor and then loses it, so each call below has to
    // look for the floor itself and do without.
    floor.reset();
    ASSERT_EQ(Floor::instance, nullptr);
    selector.set_mode(TileSelector::MODE_SINGLE);
    selector.set_tile_position(3, 3);
    // A tile has no place on the screen without a floor, so the selector stays where it was.
    EXPECT_EQ(selector.position, Vector2<float>(0.0f, 0.0f));
    selector.show_area(Rectangle<int>(0, 0, 5, 5), AREA_TINT, true);
    selector.flash_tile_marker(Vector2<int>(1, 1));
    EXPECT_FALSE(selector.click_marker_shown);
    EXPECT_TRUE(draw(selector).empty());
    // Leaves the fixture with a floor again, as it was before the test.
    floor = std::make_unique<Floor>();
}

// The pad's hint names the stick that moves the area: the left one while ABILITY ATTACK is held.
class TileSelectorPadTest : public TileSelectorTest
{
protected:
    // Registers the two stick animations and a pad whose number, 1, is the one the profile names.
    // Both animations borrow the marker's picture for their one frame, as the tests tell them
    // apart by name alone.
    TileSelectorPadTest()
    {
        auto* bank = new Orvane::SpriteAnimBank();
        bank->name = "xbox_controller_buttons";
        for (const char* animation : {"tiny_right_stick_movement", "tiny_left_stick_movement"})
        {
            auto* definition = new Orvane::SpriteAnimDefinition();
            definition->name = animation;
            definition->sprite_sheet = TileSelector::SHEET;
            definition->frames.push_back(Orvane::SpriteAnimFrame{});
            definition->frames.back().area_name = TileSelector::AREA;
            definition->frames.back().area_index = 0;
            definition->frames.back().duration = 100.0f;
            bank->definitions.push_back(definition);
        }
        resources.add_resource(Orvane::ResourceType_AnimBank, bank);
        profile.gamepad_mode = true;
        profile.gamepad_id = 1;
        pad = new Orvane::GamePad(1);
        pads.add_pad(pad);
    }

    // Name of the animation the hint is playing, or an empty string if it has none.
    std::string hint(const TileSelector& selector) const
    {
        return selector.get_stick_hint()->animation != nullptr ? selector.get_stick_hint()->animation->name : "";
    }

    Profile profile;
    ConfigManager settings;
    Orvane::GamePadManager pads;
    Orvane::GamePad* pad = nullptr; // the manager's
};

TEST_F(TileSelectorPadTest, TheHintShowsTheLeftStickWhileAbilityAttackIsHeld)
{
    build(ROOM);
    set_seen(true);
    TileSelector selector;
    ASSERT_NE(selector.get_stick_hint(), nullptr);
    EXPECT_EQ(hint(selector), "tiny_right_stick_movement");
    // Looked up in the settings, so the test follows the binding and does not fix a button number.
    const int ability_attack = settings.gamepad_button_for_action(GamepadAction_AbilityAttack);

    // Each change of the button is followed by a show_area() before the hint is read, since that
    // call is what the test relies on to choose the stick. Its last argument decides whether the
    // hint is visible.
    pad->buttons[ability_attack] = true;
    selector.show_area(Rectangle<int>(1, 1, 2, 2), AREA_TINT, true);
    EXPECT_EQ(hint(selector), "tiny_left_stick_movement");
    EXPECT_TRUE(selector.get_stick_hint()->is_visible());
    // On the last marked tile's centre, just in front of the area.
    const std::vector<Drawn> drawn = draw(selector);
    // Four marked tiles and the hint, which is queued last. The check also guards back() below
    // against an empty list.
    ASSERT_EQ(drawn.size(), 5u);
    // The last tile of the area is (2, 2), with its corner at 48, 48; half a tile more is its
    // centre.
    EXPECT_EQ(drawn.back().at, Vector2<float>(48.0f + 12.0f, 48.0f + 12.0f));
    EXPECT_FLOAT_EQ(drawn.back().depth, selector.get_area_marker()->depth - 0.00001f);

    pad->buttons[ability_attack] = false;
    selector.show_area(Rectangle<int>(1, 1, 2, 2), AREA_TINT, false);
    EXPECT_EQ(hint(selector), "tiny_right_stick_movement");
    EXPECT_FALSE(selector.get_stick_hint()->is_visible());

    // Held on another pad, it is not the player's.
    pads.add_pad(new Orvane::GamePad(2));
    // Pad 2 holds the button while pad 1, the profile's, does not, so the hint must stay with the
    // right stick.
    pads.find_pad(2)->buttons[ability_attack] = true;
    selector.show_area(Rectangle<int>(1, 1, 2, 2), AREA_TINT, true);
    EXPECT_EQ(hint(selector), "tiny_right_stick_movement");
}
} // namespace
