/*
 * Drives a minimap through its public calls and checks its zoom, pan, visibility and drawn canvas
 * pixel by pixel. Every test calls open(), which lays out a text floor, places the hero and shows
 * a 250-pixel map, and then changes tiles, input or time. A changed tile reaches the canvas only
 * with a redraw, so the drawing tests edit the floor first, call redraw() or update(), and read
 * colours or icon pixels last. The map is not handed the screen: the fixture publishes its own
 * through GameScreen::instance, and the hero is known both to that screen and to the tile he
 * stands on.
 */
#include "game/menus/MiniMap.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/ovImage.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/world/Treasure_Chest.h"
#include "tests/game/world/FloorMapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace MiniMapTesting
{
using namespace Murkhollow;
using Orvane::Color;
using Orvane::Vector2;

const Color TRANSPARENT(0, 0, 0, 0);
// Differs from TRANSPARENT in alpha alone, so a comparison that ignored alpha could not tell
// explored floor out of view from floor never explored.
const Color DARK_FLOOR(0, 0, 0, 255);
const Color LIT_FLOOR(51, 51, 51, 255);
const Color PET_CELL(0, 0, 255, 255);
const Color ENEMY_CELL(255, 0, 90, 255);
// The canvas can come out wider than this, because cells are whole pixels rounded up: 20 tiles
// need ceil(250 / 20) = 13 pixels each.
constexpr float WINDOW_SIDE = 250.0f;

// A square floor of `side` tiles: wall around, floor inside.
std::vector<std::string> square_floor(int side)
{
    std::vector<std::string> rows;
    const size_t width = static_cast<size_t>(side);
    rows.push_back(std::string(width, '#'));
    // Runs from side 3 upward, so width - 2 cannot wrap below zero. Side 5 gives three inner rows
    // of "#...#".
    for (int y = 1; y < side - 1; ++y)
        rows.push_back("#" + std::string(width - 2, '.') + "#");
    rows.push_back(std::string(width, '#'));
    return rows;
}

// A drawn floor (FloorMapFixture), the game's own icons from GameResources, a run with a hero and the map of a
// 250-pixel window. Nothing draws: the tests read the map's canvas.
class MiniMapTest : public FloorMapFixture
{
protected:
    MiniMapTest() : hero(HeroClass_Warrior)
    {
        resources.set_root_folder(std::string(MKH_SOURCE_DIR) + "/GameResources");
        GameScreen::instance = &screen;
        screen.hero = &hero;
    }
    ~MiniMapTest() override
    {
        // The map goes while GameScreen::instance still points at a screen. Left to the member
        // destructors, it would be destroyed after the pointer had been cleared.
        map.reset();
        GameScreen::instance = nullptr;
    }

    // Builds the floor, every tile explored and in view, the hero on `hero_at`, and a map shown at `zoom`.
    void open(const std::vector<std::string>& rows, const Vector2<int>& hero_at, float zoom)
    {
        // The order matters: put_hero() needs the tiles that build() makes, and the zoom must be
        // in place before set_visible(true), because showing the map draws it and the canvas size
        // follows from the zoom.
        build(rows);
        set_seen(true);
        put_hero(hero_at);
        map = std::make_unique<MiniMap>(Vector2<float>(400.0f, 300.0f), Vector2<float>(WINDOW_SIDE, WINDOW_SIDE));
        map->zoom = zoom;
        map->set_visible(true);
    }

    void put_hero(const Vector2<int>& at)
    {
        // Keeps the hero's position and the tiles' occupants in step. The old tile is cleared only
        // if it exists and still holds this hero, so a creature placed there meanwhile is not
        // wiped out. The target must be a tile of the floor.
        const Vector2<int> was = hero.get_tile_position();
        if (Tile* old = floor->get_tile(was.x, was.y); old != nullptr && old->occupant == &hero)
            old->occupant = nullptr;
        hero.set_tile_position(at.x, at.y);
        tile(at)->occupant = &hero;
    }

    // The cell size of a map that shows the whole of a floor `tiles` wide, hero in the middle.
    int cell() const
    {
        // The tile count is cut to a whole number and is at least 1, which avoids a division by
        // zero when the zoom exceeds the floor's width: 5 / 6 becomes 0, then 1. For 20 tiles at
        // zoom 1, a 260-pixel canvas gives 13.
        return map->get_canvas()->get_width() / std::max(1, static_cast<int>(floor->grid_size.x / map->zoom));
    }
    // The colour in the middle of tile (x, y)'s cell, with the map showing tiles from (0, 0).
    Color cell_colour(int x, int y) const
    {
        // With cells of 13 pixels, tile (4, 4) is read at 4 * 13 + 6 = 58 on both axes. The middle
        // stays clear of the neighbouring cells.
        const int c = cell();
        return map->get_canvas()->get_pixel(x * c + c / 2, y * c + c / 2);
    }

    std::unique_ptr<Orvane::ovImage> icon(const std::string& file)
    {
        // The caller owns the loaded image. Tests assert the pointer before using it, so a missing
        // picture ends the test instead of being dereferenced.
        return std::unique_ptr<Orvane::ovImage>(
            os.load_image(std::string(MKH_SOURCE_DIR) + "/GameResources/gui/" + file));
    }
    // A pixel of `image` that is opaque and differs from the same pixel of `other` (any opaque one without other).
    static Vector2<int> telling_pixel(const Orvane::ovImage& image, const Orvane::ovImage* other)
    {
        // Only opaque pixels qualify, since a translucent one would blend with the cell beneath
        // and no longer equal the icon's own colour. Skipping pixels shared with the other icon
        // keeps two similar keys from being mistaken for each other.
        for (int y = 0; y < image.get_height(); ++y)
            for (int x = 0; x < image.get_width(); ++x)
                if (image.get_pixel(x, y).a == 255 &&
                    (other == nullptr || !(other->get_pixel(x, y) == image.get_pixel(x, y))))
                    return Vector2<int>(x, y);
        // Records a failure without ending the test, so a usable position must still be returned.
        ADD_FAILURE() << "no opaque pixel";
        return Vector2<int>(0, 0);
    }
    // Whether `image` was drawn with its top-left corner at canvas pixel (x, y), judged by one telling pixel.
    bool icon_drawn_at(const Orvane::ovImage& image, const Orvane::ovImage* other, int x, int y) const
    {
        const Vector2<int> p = telling_pixel(image, other);
        return map->get_canvas()->get_pixel(x + p.x, y + p.y) == image.get_pixel(p.x, p.y);
    }

    // Members are destroyed in reverse order, so the screen goes before the hero it points to.
    Hero hero;
    GameScreen screen;
    std::unique_ptr<MiniMap> map;
};

TEST_F(MiniMapTest, ZoomStepsWithinItsBoundsAndAMiddleClickGoesBackToTheStart)
{
    // One step is 1.0 and the result is clamped: 1.4 - 1.0 = 0.4 becomes 1.0, and a second step
    // out changes nothing.
    open(square_floor(20), Vector2<int>(10, 10), MiniMap::START_ZOOM);
    map->zoom_out();
    EXPECT_FLOAT_EQ(map->zoom, 1.0f);
    map->zoom_out();
    EXPECT_FLOAT_EQ(map->zoom, 1.0f);

    map->zoom = MiniMap::START_ZOOM;
    // The last step would reach 6.4 and stops at 6.0; the repeated 6.0 checks that the upper bound
    // holds once reached.
    for (float expected : {2.4f, 3.4f, 4.4f, 5.4f, 6.0f, 6.0f})
    {
        map->zoom_in();
        EXPECT_FLOAT_EQ(map->zoom, expected);
    }

    Orvane::Mouse mouse;
    map->pan_by(100.0f, 0.0f);
    // Without a pan to undo, the check for (0, 0) after the click would pass even if the click did
    // nothing.
    ASSERT_NE(map->pan.x, 0);
    mouse.pressed_now[Orvane::Mouse::BUTTON_MIDDLE] = true;
    map->on_mouse_down(Vector2<float>(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(map->zoom, MiniMap::START_ZOOM);
    EXPECT_FLOAT_EQ(map->previous_zoom, MiniMap::START_ZOOM);
    EXPECT_EQ(map->pan, Vector2<int>(0, 0));
}

TEST_F(MiniMapTest, ASixtyTileFloorAtTheStartZoomShowsFortyTwoTilesOfSixPixels)
{
    // 60 / 1.4 is 42.86, cut to 42 tiles; 250 / 42 is 5.95, rounded up to 6 pixels; 42 * 6 = 252,
    // slightly more than the window.
    open(square_floor(60), Vector2<int>(30, 30), MiniMap::START_ZOOM);
    ASSERT_EQ(map->get_canvas()->get_width(), 252);
    EXPECT_EQ(map->get_canvas()->get_height(), 252);
    // Columns and rows from 30 - 42 / 2 = 9: tile 10 is the second cell, tile 40 the 32nd row.
    tile(10, 40)->in_view = false;
    map->redraw();
    // Tile (10, 40) lands in column 1, row 31, so its middle is pixel (9, 189). The lit neighbours
    // to the left, right and above would expose a view shifted by one tile.
    const int row = 40 - 9;
    EXPECT_EQ(map->get_canvas()->get_pixel(1 * 6 + 3, row * 6 + 3), DARK_FLOOR);
    EXPECT_EQ(map->get_canvas()->get_pixel(0 * 6 + 3, row * 6 + 3), LIT_FLOOR);
    EXPECT_EQ(map->get_canvas()->get_pixel(2 * 6 + 3, row * 6 + 3), LIT_FLOOR);
    EXPECT_EQ(map->get_canvas()->get_pixel(1 * 6 + 3, (row - 1) * 6 + 3), LIT_FLOOR);
}

TEST_F(MiniMapTest, APanIsClampedToHalfTheZoomedFloorAndDroppedWhenTheHeroMoves)
{
    open(square_floor(60), Vector2<int>(30, 30), MiniMap::START_ZOOM);
    // Far beyond the floor in both directions, so the clamp is tested for each sign: the zoomed
    // floor is 84 tiles, half of it 42.
    map->pan_by(1.0e6f, -1.0e6f);
    EXPECT_EQ(map->pan, Vector2<int>(42, -42)); // int(1.4 * 60) / 2

    map->zoom = 1.0f;
    map->pan = Vector2<int>(0, 0);
    // 25 / 5 = 5 cells, well inside the limit of 60 / 2 = 30, so the clamp plays no part here.
    map->pan_by(25.0f, 0.0f); // cells of ceil(250 / 60) = 5 pixels at zoom 1
    EXPECT_EQ(map->pan, Vector2<int>(5, 0));
    map->pan_by(4.0f, 4.0f); // less than a cell moves nothing
    EXPECT_EQ(map->pan, Vector2<int>(5, 0));

    map->redraw(); // the hero has not moved
    EXPECT_EQ(map->pan, Vector2<int>(5, 0));
    // One tile is enough: the redraw finds the hero elsewhere than at the last drawing and centres
    // on him again. The redraw before this one shows that drawing alone keeps the pan.
    put_hero(Vector2<int>(31, 30));
    map->redraw();
    EXPECT_EQ(map->pan, Vector2<int>(0, 0));
}

TEST_F(MiniMapTest, CellsShowWhatWasExploredAndSeenButNeverTheOuterTwoTiles)
{
    // Zoom 1 on a 20-tile floor with the hero at (10, 10) shows tiles 0 to 19 in cells of 13 pixels.
    open(square_floor(20), Vector2<int>(10, 10), 1.0f);
    struct CellCase
    {
        Vector2<int> at;
        bool explored;
        bool in_view;
        Color expected;
    };
    // On a 20-tile floor the hidden rings are indices 0, 1, 18 and 19, so 17 is the last column
    // that can show. Exploration decides whether a cell is drawn at all, and view only picks its
    // shade.
    const CellCase cases[] = {
        {{4, 4}, true, true, LIT_FLOOR},     // explored floor in view
        {{5, 4}, true, false, DARK_FLOOR},   // explored floor out of view
        {{6, 4}, false, false, TRANSPARENT}, // never explored
        {{6, 5}, false, true, TRANSPARENT},  // in view but not explored yet
        {{1, 4}, true, true, TRANSPARENT},   // the second ring
        {{4, 18}, true, true, TRANSPARENT},  // the second ring from the bottom
        {{0, 0}, true, true, TRANSPARENT},   // the wall ring
        {{17, 4}, true, false, DARK_FLOOR},  // the last shown column
    };
    // All the tiles are set before a single redraw, so the cases are read from the same picture
    // and must not share a tile.
    for (const CellCase& c : cases)
    {
        tile(c.at)->explored = c.explored;
        tile(c.at)->in_view = c.in_view;
    }
    map->redraw();
    // Stops the test on failure, because cell_colour() takes its positions from this size and the
    // colours below would be read in the wrong places.
    ASSERT_EQ(cell(), 13);
    for (const CellCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tile " << c.at.x << "," << c.at.y);
        EXPECT_EQ(cell_colour(c.at.x, c.at.y), c.expected);
    }
}

TEST_F(MiniMapTest, ALockedDoorShowsTheIconsOfTheKeysNotYetPutInOneCellApart)
{
    std::vector<std::string> rows = square_floor(20);
    // Rows are indexed as [y][x], the reverse of tile(x, y); here both are 4.
    rows[4][4] = 'D';
    open(rows, Vector2<int>(10, 10), 1.0f);
    Door* door = tile(4, 4)->door;
    ASSERT_NE(door, nullptr);
    door->locked = true;
    door->key_names = std::make_unique<std::vector<std::string>>(std::vector<std::string>{"key_item2", "key_item5"});
    // The 0 is a position in key_names, so it stands for "key_item2" and not for a key number.
    door->inserted_keys.push_back({0, nullptr}); // key 2 is in
    map->redraw();

    const auto key_2 = icon("minimap_key_2.png");
    const auto key_5 = icon("minimap_key_5.png");
    ASSERT_TRUE(key_2 && key_5);
    const int c = cell();
    // An icon's corner is the tile's corner moved up and left by ICON_OFFSET: 4 * 13 = 52, less
    // the offset. The key at position i of the list moves i cells right and down, and keeps that
    // place when an earlier key is already in the door.
    const int left = 4 * c - MiniMap::ICON_OFFSET;
    const int top = 4 * c - MiniMap::ICON_OFFSET;
    EXPECT_TRUE(icon_drawn_at(*key_5, key_2.get(), left + c, top + c)) << "key 5, second of the list, one cell on";
    EXPECT_FALSE(icon_drawn_at(*key_2, key_5.get(), left, top)) << "key 2 is in the door already";
    EXPECT_FALSE(icon_drawn_at(*key_5, key_2.get(), left, top));

    door->inserted_keys.clear();
    map->redraw();
    EXPECT_TRUE(icon_drawn_at(*key_2, key_5.get(), left, top));

    // A locked door without a list shows the plain key.
    door->key_names.reset();
    map->redraw();
    const auto plain = icon("minimap_key.png");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(icon_drawn_at(*plain, nullptr, left, top));
}

TEST_F(MiniMapTest, CreaturesShowByTheirKindAndEnemiesOnlyInView)
{
    open(square_floor(20), Vector2<int>(10, 10), 1.0f);
    LiveObject keeper(Creature_NPC);
    LiveObject pet(Creature_Pet);
    LiveObject seen_enemy(Creature_Enemy);
    LiveObject hidden_enemy(Creature_Enemy);
    // Occupants are set straight on the tiles, away from the hero at (10, 10), and all four tiles
    // start explored and in view.
    tile(4, 4)->occupant = &keeper;
    tile(4, 15)->occupant = &pet;
    tile(15, 4)->occupant = &seen_enemy;
    tile(15, 15)->occupant = &hidden_enemy;
    // The tile stays explored, so it is expected to show as dark floor with no trace of the enemy.
    tile(15, 15)->in_view = false;
    map->redraw();

    const auto shop = icon("minimap_shop.png");
    ASSERT_TRUE(shop);
    const int c = cell();
    EXPECT_TRUE(icon_drawn_at(*shop, nullptr, 4 * c - MiniMap::ICON_OFFSET, 4 * c - MiniMap::ICON_OFFSET));
    EXPECT_EQ(cell_colour(4, 15), PET_CELL);
    EXPECT_EQ(cell_colour(15, 4), ENEMY_CELL);
    EXPECT_EQ(cell_colour(15, 15), DARK_FLOOR);

    // The enemy is still on its tile and in view; with the switch off, the cell falls back to the
    // floor colour.
    map->show_enemies = false;
    map->redraw();
    EXPECT_EQ(cell_colour(15, 4), LIT_FLOOR);
}

TEST_F(MiniMapTest, TeleportPadsAndLockedChestsWithAKnownKeyShowTheirIcons)
{
    std::vector<std::string> rows = square_floor(20);
    rows[4][4] = 'P';
    open(rows, Vector2<int>(10, 10), 1.0f);
    Treasure_Chest keyed(4, SHEET, "door");
    keyed.required_key = "key_item3";
    Treasure_Chest unknown_key(4, SHEET, "door");
    // This name matches no key icon, and the checks below expect the chest picture to be left out
    // as well, not just the key.
    unknown_key.required_key = "rusty_key";
    Treasure_Chest open_chest(4, SHEET, "door");
    open_chest.required_key = "key_item3";
    open_chest.is_locked = false;
    tile(4, 15)->push(&keyed, false);
    tile(15, 4)->push(&unknown_key, false);
    tile(15, 15)->push(&open_chest, false);
    map->redraw();

    const auto teleport = icon("minimap_teleport.png");
    const auto chest = icon("minimap_treasurechest.png");
    const auto key_3 = icon("minimap_key_3.png");
    ASSERT_TRUE(teleport && chest && key_3);
    const int c = cell();
    // With 13-pixel cells, index 4 starts at 52 and index 15 at 195, both less ICON_OFFSET.
    const auto corner = [c](int tile_index) { return tile_index * c - MiniMap::ICON_OFFSET; };
    EXPECT_TRUE(icon_drawn_at(*teleport, nullptr, corner(4), corner(4)));
    // The key is drawn over the chest, at the same place.
    EXPECT_TRUE(icon_drawn_at(*key_3, chest.get(), corner(4), corner(15)));
    EXPECT_FALSE(icon_drawn_at(*key_3, chest.get(), corner(15), corner(4))) << "no icon for a key of no colour";
    EXPECT_FALSE(icon_drawn_at(*chest, nullptr, corner(15), corner(4)));
    EXPECT_FALSE(icon_drawn_at(*chest, nullptr, corner(15), corner(15))) << "an open chest";
    // The chests are locals while the floor belongs to the fixture, so their pointers must leave
    // the tiles before the chests are destroyed.
    for (const Vector2<int>& at : {Vector2<int>(4, 15), Vector2<int>(15, 4), Vector2<int>(15, 15)})
        tile(at)->objects.clear();
}

TEST_F(MiniMapTest, TheTitleNamesTheFloorAndAFaultyTranslationShowsTheSourceOnce)
{
    Localization localization;
    const std::string path = temp / "faulty.lang";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before it is loaded. The translation has %s where the source has %i, and the number to print
    // does not fit it.
    std::ofstream(path) << "<lines><line original=\"Floor %i\">Etage %s</line></lines>";
    ASSERT_TRUE(localization.load_translation_file(path));
    // The record of reported faults outlives a test. Clearing it here lets the warning appear, and
    // clearing it again at the end leaves nothing behind for later tests.
    reset_reported_text_faults();
    // Counted from zero, so 2 is shown as "Floor 3".
    descriptor.floor_number = 2;
    open(square_floor(20), Vector2<int>(10, 10), 1.0f); // draws once
    map->redraw();
    map->redraw();
    EXPECT_EQ(map->get_title()->get_text(), "Floor 3");
    // Three drawings have formatted the title by now, yet the fault may be logged only once.
    const auto warnings =
        std::count_if(logger.lines.begin(), logger.lines.end(),
                      [](const std::string& line) { return line.find("Floor %i") != std::string::npos; });
    EXPECT_EQ(warnings, 1);
    reset_reported_text_faults();
}

TEST_F(MiniMapTest, FloorsNarrowerThanTheZoomOrWithoutTilesDrawAndPanSafely)
{
    // 5 / 6 is cut to 0 tiles, so the map must fall back to one, which fills the canvas.
    open(square_floor(5), Vector2<int>(2, 2), MiniMap::MAX_ZOOM);
    map->redraw();
    EXPECT_EQ(map->get_canvas()->get_width(), 250) << "one tile across, of the window's width";
    // 120 / 50 = 2.4, cut to 2 cells.
    map->pan_by(120.0f, 120.0f); // cells of ceil(250 / 5) = 50 pixels at zoom 1
    EXPECT_EQ(map->pan, Vector2<int>(2, 2));
    map->pan_by(1.0e5f, -1.0e5f);
    EXPECT_EQ(map->pan, Vector2<int>(15, -15)) << "int(6 * 5) / 2";

    // Swaps in a floor without tiles under the existing map, so its size is 0 and the pan limit
    // must be 0 too.
    build({});
    map->pan = Vector2<int>(0, 0);
    map->redraw();
    map->pan_by(30.0f, 30.0f);
    EXPECT_EQ(map->pan, Vector2<int>(0, 0));
    const Orvane::ovImage* canvas = map->get_canvas();
    // Every seventh pixel is enough to notice a drawn cell and keeps the loop short: 36 * 36
    // samples for a 250-pixel canvas.
    for (int y = 0; y < canvas->get_height(); y += 7)
        for (int x = 0; x < canvas->get_width(); x += 7)
            ASSERT_EQ(canvas->get_pixel(x, y), TRANSPARENT);
}

TEST_F(MiniMapTest, InCompactModeATapClosesTheMapAndADragDoesNot)
{
    ConfigManager config;
    config.compact_gui = true;
    open(square_floor(20), Vector2<int>(10, 10), 1.0f);
    Orvane::Mouse mouse;
    struct TapCase
    {
        const char* name;
        Vector2<float> release;
        bool closes;
    };
    // Offsets are from the press at (400, 300): (5, 8) is about 9.4 pixels away, 15 still counts
    // as a tap and 40 does not.
    const TapCase cases[] = {
        {"a tap", Vector2<float>(405.0f, 308.0f), true},
        {"at the limit", Vector2<float>(415.0f, 300.0f), true},
        {"a drag", Vector2<float>(440.0f, 300.0f), false},
    };
    for (const TapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A tap in the previous case closed the map, so it is shown again each time.
        map->set_visible(true);
        mouse.pressed_now[Orvane::Mouse::BUTTON_LEFT] = true;
        map->on_mouse_down(Vector2<float>(400.0f, 300.0f));
        // The button flags are set by hand, as no engine loop runs to change them. Both are off
        // again when the case ends.
        mouse.pressed_now[Orvane::Mouse::BUTTON_LEFT] = false;
        mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = true;
        map->on_mouse_up(c.release);
        mouse.released_now[Orvane::Mouse::BUTTON_LEFT] = false;
        EXPECT_EQ(map->is_visible(), !c.closes);
    }
}

TEST_F(MiniMapTest, TheRightStickZoomsAtMostOncePerEightyMilliseconds)
{
    open(square_floor(60), Vector2<int>(30, 30), 1.0f);
    Orvane::GamePad pad(0);
    pad.right_stick = Vector2<float>(0.0f, -1.0f); // pushed up
    float frame = 16.0f;
    std::vector<int> zoomed_on_frames;
    for (int i = 0; i < 20; ++i)
    {
        const float before = map->zoom;
        // The stick is read before time passes. With the two calls swapped, the first zoom would
        // come on frame 0.
        map->on_pad_update(&pad);
        if (map->zoom != before)
            zoomed_on_frames.push_back(i);
        map->update(frame);
    }
    // The first frame waits for the timer to go below zero; then each zoom waits 80 ms, six frames of 16.
    EXPECT_EQ(zoomed_on_frames, (std::vector<int>{1, 7, 13, 19}));
}

TEST_F(MiniMapTest, TheTimedUpdateRedrawsAStaleOrCornerMapAtMostOnceASecond)
{
    open(square_floor(20), Vector2<int>(10, 10), 1.0f);
    tile(4, 4)->explored = false;
    map->redraw();
    float frame = 16.0f;
    map->update(frame); // stale since it was made: redraws now
    // Reads the picture last drawn and not the tile, so it tells whether a redraw has happened
    // since the tile changed. The cell size is worked out anew on each call.
    const auto shows_tile = [this] { return cell_colour(4, 4) == LIT_FLOOR; };

    tile(4, 4)->explored = true;
    MiniMap::mark_stale();
    map->update(frame);
    EXPECT_FALSE(shows_tile()) << "a second redraw within the second";
    // Added to the 16 ms already counted, this makes exactly REDRAW_MS since the last redraw.
    float rest = MiniMap::REDRAW_MS - frame;
    map->update(rest);
    EXPECT_TRUE(shows_tile());

    // Up to date and open: nothing more to draw.
    tile(4, 4)->explored = false;
    // More than the whole interval passes, so a redraw that was merely waiting for the timer would
    // show up here.
    float second = MiniMap::REDRAW_MS;
    map->update(second);
    map->update(frame);
    EXPECT_TRUE(shows_tile());

    // The corner map redraws every second, stale or not.
    map->set_sticky(true);
    map->set_sticky_bounds(Vector2<float>(700.0f, 100.0f), Vector2<float>(190.0f, 190.0f));
    map->set_visible(false);
    EXPECT_TRUE(map->is_enabled()) << "the corner map runs its own update";
    map->update(second);
    map->update(frame);
    EXPECT_FALSE(shows_tile());
    tile(4, 4)->explored = true;
    // Marks the map as current by hand, so the redraw that follows can only come from the corner
    // map's own timer.
    map->up_to_date = true;
    map->update(frame);
    EXPECT_FALSE(shows_tile());
    map->update(second);
    map->update(frame);
    EXPECT_TRUE(shows_tile());
}

TEST_F(MiniMapTest, KeypadPlusAndMinusZoomOnlyWhileTheWindowShows)
{
    open(square_floor(60), Vector2<int>(30, 30), MiniMap::START_ZOOM);
    Orvane::Keyboard keyboard;
    struct KeyCase
    {
        int key;
        bool shown;
        bool taken;
        float zoom;
    };
    // From 1.4, plus gives 2.4 and minus gives 0.4, clamped to 1.0. A hidden window must leave the
    // key untaken so that something else can use it.
    const KeyCase cases[] = {
        {Orvane::KeyCode_Add, true, true, 2.4f},
        {Orvane::KeyCode_Subtract, true, true, 1.0f},
        {Orvane::KeyCode_Add, false, false, 1.4f},
        {Orvane::KeyCode_A, true, false, 1.4f},
    };
    for (const KeyCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        map->zoom = MiniMap::START_ZOOM;
        map->set_visible(c.shown);
        keyboard.keys_down({c.key});
        keyboard.update();
        EXPECT_EQ(map->on_key_input(), c.taken);
        EXPECT_FLOAT_EQ(map->zoom, c.zoom);
        // The release gets its own update, so no key is still held when the next case begins.
        keyboard.keys_up({c.key});
        keyboard.update();
    }
}

TEST_F(MiniMapTest, AnEnormousTextureSettingIsBoundedWithOneLogLine)
{
    ConfigManager config;
    config.minimap = 100000000;
    // Emptied before open() makes the map, so the count covers just the lines logged from here on.
    logger.lines.clear();
    open(square_floor(20), Vector2<int>(10, 10), 1.0f);
    EXPECT_EQ(map->get_texture_side(), MiniMap::MAX_TEXTURE_SIDE);
    // Checks the real image as well as the reported side, since a bound on the number alone would
    // still allow a huge allocation.
    EXPECT_EQ(map->get_texture_image()->get_width(), MiniMap::MAX_TEXTURE_SIDE);
    const auto lines = std::count_if(logger.lines.begin(), logger.lines.end(),
                                     [](const std::string& line)
                                     { return line.find("MiniMap texture size 100000000") != std::string::npos; });
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(config.minimap, 100000000) << "the stored setting stays as written";
}
} // namespace MiniMapTesting
