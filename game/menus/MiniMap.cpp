/*
 * Paints the explored part of the current floor into an image and shows it as a framed map. A
 * repaint runs from tiles to the canvas, is resampled into texture_image and then uploaded to the
 * texture that map_sprite draws. Panning and zooming repaint at once, while changes in the world
 * only mark the map stale and update repaints it at a limited rate. The map has two placements:
 * the open window, and a sticky one that stays on screen while the window is closed; set_visible
 * switches between them. The pan is counted in tiles from the hero and is dropped when he moves or
 * the zoom changes.
 */
#include "game/menus/MiniMap.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/Texture2D.h"
#include "engine/graphics/ovImage.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/LiveObject.h"
#include "game/world/Door.h"
#include "game/world/Floor.h"
#include "game/world/Tile.h"
#include "game/world/Treasure_Chest.h"

#include <algorithm>
#include <cmath>

// Sections: construction; painting (redraw, pan, zoom); pointer, keys and pad; showing, sticky mode and the timed
// update; drawing and placement.

namespace Murkhollow
{
// Lets mark_stale reach the map from anywhere; null while no map exists.
MiniMap* MiniMap::instance = nullptr;

namespace
{
// Fills the images until the first repaint.
const Orvane::Color START_COLOUR(51, 51, 51, 255);
// Cells that are not painted keep this colour, so unexplored ground is transparent.
const Orvane::Color CLEAR(0, 0, 0, 0);
const Orvane::Color WATER(51, 101, 91, 255);
const Orvane::Color ACID(41, 107, 41, 255);
const Orvane::Color LAVA(207, 50, 50, 255);
const Orvane::Color SWAMP(84, 68, 36, 255);
const Orvane::Color PET(0, 0, 255, 255);
const Orvane::Color ENEMY(255, 0, 90, 255);
const Orvane::Color WHITE(255, 255, 255, 255);

// Entry i is loaded into icons[i], so the order here must follow the Icon_ values; a swapped pair
// would show the wrong pictures without an error.
constexpr const char* ICON_FILES[MiniMap::Icon_Count] = {
    "minimap_shop.png",     "minimap_stairs_up.png", "minimap_stairs_down.png",   "minimap_hero.png",
    "minimap_teleport.png", "minimap_key.png",       "minimap_treasurechest.png",
};
constexpr const char* KEY_ICON_FILE = "minimap_key_%i.png";
// Key icon i (from 1) stands for the key item of this name with i.
constexpr const char* KEY_ITEM_NAME = "key_item%i";
constexpr const char* ICON_FOLDER = "/gui/";
// Stands in the title until the first redraw writes the real floor number.
constexpr const char* FLOOR_TITLE_START = "Floor 1";
constexpr const char* ZOOM_IN = "Zoom in";
constexpr const char* ZOOM_OUT = "Zoom out";
constexpr const char* CLOSE_SHEET = "game_menus";
constexpr const char* CLOSE_IMAGE = "close_btn";
constexpr const char* CLOSE_IMAGE_OVER = "close_btn_over";

constexpr float TITLE_SCALE = 2.0f;
constexpr float COMPACT_TITLE_SCALE = 1.0f;
constexpr float TITLE_BELOW = 10.0f;
constexpr float CLOSE_BUTTON_BELOW = 5.0f;
constexpr float BUTTON_INSET = 5.0f;
constexpr float BUTTON_GAP = 10.0f;
// These are subtracted from the window's depth, a smaller depth being nearer the viewer. The close
// button's step is larger than the map's and the title's together, which keeps it in front of
// both.
constexpr float CLOSE_IN_FRONT = 0.00001f;
constexpr float MAP_IN_FRONT = 0.000001f;
constexpr float TITLE_IN_FRONT = 0.000003f;
constexpr float PAD_PAN_SPEED = 8.0f; // window pixels per frame at a full left stick
constexpr float DPAD_PAN = 6.0f;
constexpr int RESAMPLE_NEAREST = 0;
constexpr int BLEND_BY_ALPHA = 1;

// Marks that no press is under way. It lies outside the screen, so a real pointer position on the
// map does not equal it.
const Orvane::Vector2<float> NO_POINT(-1.0f, -1.0f);

// The buttons are given up with release, not delete. The pointer is cleared through the reference,
// and null is accepted.
void release_button(ImageButtonGamePadButton*& button)
{
    if (button != nullptr)
        button->release();
    button = nullptr;
}
} // namespace

// The sprites, the title and the zoom buttons must all exist before on_screen_resize is called,
// since it moves them without null checks. The placement fields are assigned after that call
// because it overwrites them.
MiniMap::MiniMap(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& map_size) : BaseMenu(map_size)
{
    instance = this;
    position = at;
    home_position = at;
    window_alpha = WINDOW_ALPHA;
    color.a = static_cast<uint8_t>(window_alpha);
    previous_zoom = 1.0f;
    zoom = START_ZOOM;

    create_texture(bounded_texture_side(ConfigManager::instance != nullptr ? ConfigManager::instance->minimap
                                                                           : DEFAULT_TEXTURE_SIDE));

    // Without a graphics device there is no texture; an empty sprite is made instead, so that the
    // other methods can use map_sprite without testing it.
    map_sprite = texture != nullptr ? new Orvane::Sprite(texture) : new Orvane::Sprite();
    const Orvane::Vector2<float> scaled = get_scaled_size();
    const float side = static_cast<float>(texture_side);
    const float aspect = scaled.x > 0.0f ? scaled.y / scaled.x : 1.0f;
    // The texture is square but the map may not be, so only its upper part is shown. For a map of
    // 800 by 600 and a side of 512 the source is 512 by 384. redraw centres its rows by the same
    // ratio.
    map_sprite->source = Orvane::Rectangle<float>(0.0f, 0.0f, side, side * aspect);
    map_sprite->update_texture_coords();
    map_sprite->origin = Orvane::Vector2<float>(side * 0.5f, side * aspect * 0.5f);
    map_sprite->position = position;

    frame = new Orvane::Sprite(FRAME_TEXTURE);
    frame->position = position;
    // Gives map_sprite its size on screen, which the close button's offset below is measured from.
    place_map(position, scaled);
    up_to_date = false;

    load_icons();
    show_enemies = true;
    pan = Orvane::Vector2<int>(0, 0);
    fixed_depth = false;

    title = new Orvane::Font(ui_font_name(), ui_font_size());
    title->set_alignment(Orvane::TextAlignment_Center);
    title->set_scale(ConfigManager::compact_interface() ? COMPACT_TITLE_SCALE : TITLE_SCALE);
    title->color = WHITE;
    title->set_text(FLOOR_TITLE_START);
    title->refresh_layout();

    zoom_in_button = new ImageButtonGamePadButton();
    zoom_in_button->bind_button(Orvane::PadButton_RightShoulder, false);
    zoom_in_button->set_label(translated(ZOOM_IN), ui_font_name(), ui_font_size(), WHITE, 1.0f,
                              Orvane::TextAlignment_Right);
    zoom_in_button->set_visible(false);
    zoom_out_button = new ImageButtonGamePadButton();
    zoom_out_button->bind_button(Orvane::PadButton_LeftShoulder, false);
    zoom_out_button->set_label(translated(ZOOM_OUT), ui_font_name(), ui_font_size(), WHITE, 1.0f,
                               Orvane::TextAlignment_Right);
    zoom_out_button->set_visible(false);

    // The compact interface has no close button; there a tap on the map closes it (on_mouse_up).
    if (!ConfigManager::compact_interface())
    {
        const Orvane::Vector2<float> framed = map_sprite->get_scaled_size() * FRAME_SCALE;
        add_close_button(CLOSE_SHEET, CLOSE_IMAGE, CLOSE_IMAGE_OVER,
                         Orvane::Vector2<float>(framed.x * 0.5f, CLOSE_BUTTON_BELOW - framed.y * 0.5f));
    }

    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    on_screen_resize(gfx != nullptr ? gfx->get_back_buffer_width() : 0,
                     gfx != nullptr ? gfx->get_back_buffer_height() : 0);
    previous_zoom = zoom;
    redraw_timer = 0.0f;
    last_hero_tile = Orvane::Vector2<int>(0, 0);
    dragging = false;
    last_pointer = Orvane::Vector2<float>(0.0f, 0.0f);
    press_point = NO_POINT;

    sticky = false;
    sticky_position = window_position = at;
    sticky_size = asked_window_size = map_size;
    // Works from asked_window_size, so it has to follow the line that sets it.
    window_size = fitted_window_size();
    pad_zoom_timer = 0.0f;
    // on_screen_resize centred the window; until the screen says otherwise it stays where its owner put it.
    position = home_position = at;
    place_map(at, window_size);
    place_title_and_close_button();
}

MiniMap::~MiniMap()
{
    release_button(zoom_in_button);
    release_button(zoom_out_button);
    delete title;
    delete frame;
    for (Orvane::ovImage*& icon : icons)
    {
        delete icon;
        icon = nullptr;
    }
    for (Orvane::ovImage*& icon : key_icons)
    {
        delete icon;
        icon = nullptr;
    }
    delete canvas;
    delete texture_image;
    // The sprite goes before the texture it draws, so it is never left pointing at a deleted one.
    delete map_sprite;
    delete texture;
    if (instance == this)
        instance = nullptr;
}

// The result lies between 1 and the smaller of MAX_TEXTURE_SIDE and the device's limit; a device
// limit of zero or less is ignored. With a bound of 2048, a request for 4096 gives 2048 and a
// warning, and a request for 0 gives 1.
int MiniMap::bounded_texture_side(int requested)
{
    int bound = MAX_TEXTURE_SIDE;
    if (Orvane::Gfx::instance != nullptr && Orvane::Gfx::instance->get_max_texture_size() > 0)
        bound = std::min(bound, Orvane::Gfx::instance->get_max_texture_size());
    if (requested > bound)
    {
        Orvane::log_message(Orvane::LogLevel_Warning,
                            Orvane::format_string("MiniMap texture size %i lowered to %i", requested, bound));
        return bound;
    }
    return std::max(requested, 1);
}

// Only sets a flag, so it is cheap to call many times in a frame: update turns all those calls
// into one repaint. Does nothing while there is no map.
void MiniMap::mark_stale()
{
    if (instance != nullptr)
        instance->up_to_date = false;
}

// Makes two images: texture_image always has the texture's size, while the canvas is resized by
// redraw to a whole number of cells. Both are made even without a graphics device, so that redraw
// can run. The old pointers are overwritten, not deleted, so this is for a map that has none yet.
void MiniMap::create_texture(int side)
{
    texture_side = side;
    if (Orvane::Gfx::instance != nullptr)
        texture = Orvane::Gfx::instance->create_texture();
    if (texture != nullptr)
    {
        texture->name = TEXTURE_NAME;
        texture->create(side, side, true);
    }
    texture_image = new Orvane::ovImage();
    texture_image->create(side, side, true);
    texture_image->fill(START_COLOUR);
    canvas = new Orvane::ovImage();
    canvas->create(side, side, true);
    canvas->fill(START_COLOUR);
    if (texture != nullptr)
        texture->update_from_image(texture_image);
}

void MiniMap::load_icons()
{
    Orvane::OperativeSystem* os = Orvane::OperativeSystem::instance;
    // Without the system object no icon is loaded; queue_icon skips icons that are null.
    if (os == nullptr)
        return;
    const std::string folder =
        (Orvane::ResourceManager::instance != nullptr ? Orvane::ResourceManager::instance->get_root_folder()
                                                      : std::string()) +
        ICON_FOLDER;
    for (int i = 0; i < Icon_Count; ++i)
        icons[static_cast<size_t>(i)] = os->load_image(folder + ICON_FILES[i]);
    // The files count from 1 and the array from 0: key_icons[0] holds minimap_key_1.png.
    for (int i = 0; i < KEY_ICON_COUNT; ++i)
        key_icons[static_cast<size_t>(i)] = os->load_image(folder + Orvane::format_string(KEY_ICON_FILE, i + 1));
}

// --- Painting ---

void MiniMap::redraw()
{
    // Without a floor the last picture and title stay as they are.
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    // Floor numbers count from 0 and are shown from 1.
    title->set_text(fill_text(TextId_MinimapFloor, {TextValue(Floor::current_floor_number() + 1)}));
    title->refresh_layout();

    const Orvane::Vector2<float> scaled = get_scaled_size();
    const Orvane::Vector2<int> grid = floor->get_grid_size();
    // A floor without tiles, or a map of no size, has nothing to paint; the map is left clear.
    const bool paintable = grid.x > 0 && grid.y > 0 && scaled.x > 0.0f && scaled.y > 0.0f;
    // Never fewer than one tile across, so that a floor narrower than the zoom still gets a cell size.
    const int across = paintable ? std::max(1, static_cast<int>(static_cast<float>(grid.x) / zoom)) : 1;
    // Rounded up to whole pixels, so the canvas covers at least the map's width. A map 800 wide
    // over a floor of 64 tiles at zoom 1.5 shows 42 tiles across; 800 / 42 = 19.05 becomes 20, and
    // the canvas is 840 square. The resampling at the end brings it to the texture's side.
    const int cell = paintable ? std::max(1, static_cast<int>(std::ceil(scaled.x / static_cast<float>(across)))) : 1;
    const int side = cell * across;
    // The canvas is created again only when its side changes; the fill is needed each time, since
    // the old cells would otherwise remain.
    if (canvas->get_width() != side || canvas->get_height() != side)
        canvas->create(side, side, true);
    canvas->fill(CLEAR);

    // paint_tile gathers these over the whole pass, so they must be emptied before the first tile.
    queued_icons.clear();
    hero_cell_found = false;
    previous_first_object = nullptr;
    if (paintable)
    {
        const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
        // Without a hero the map stays centred on the last tile he was known to stand on.
        const Orvane::Vector2<int> hero_tile = hero != nullptr ? hero->get_tile_position() : last_hero_tile;
        // Once the hero has changed tile the map goes back to following him.
        if (!(hero_tile == last_hero_tile))
            pan = Orvane::Vector2<int>(0, 0);
        last_hero_tile = hero_tile;
        const Orvane::Vector2<int> centre = hero_tile + pan;

        const int x0 = centre.x - across / 2;
        int x1 = x0 + across;
        // Only the upper part of the square canvas is visible, so the centre tile goes to the
        // middle of that part. With 32 tiles across and a map of 800 by 600, half the visible
        // height is 32 * 0.75 * 0.5 = 12 rows: y0 lies 12 above the centre and 24 of the 32 rows
        // show.
        const int y0 =
            static_cast<int>(static_cast<float>(centre.y) - static_cast<float>(across) * (scaled.y / scaled.x) * 0.5f);
        int y1 = y0 + across;
        // Rounding to an even end can add one column past the canvas: from x0 = 5 with 32 across,
        // 37 becomes 38, and column 37 starts exactly at the canvas's right edge.
        if (x1 % 2 != 0)
            ++x1;
        if (y1 % 2 != 0)
            ++y1;
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                // The floor's outer two rings are never shown.
                if (x < 2 || y < 2 || x >= grid.x - 2 || y >= grid.y - 2)
                    continue;
                const Tile* tile = floor->get_tile(x, y);
                // An unexplored tile is skipped with all that stands on it, so its door, chest or
                // creature is not given away. The null test also serves paint_tile, which does not
                // repeat it.
                if (tile == nullptr || !tile->explored)
                    continue;
                paint_tile(*floor, x, y, (x - x0) * cell, (y - y0) * cell, cell);
            }
        }
    }

    // Icons are drawn after all the cells, because one can reach over neighbouring cells whose
    // fill would otherwise cover it. The hero comes last and stays on top.
    for (const QueuedIcon& icon : queued_icons)
        canvas->draw_image(icon.x, icon.y, *icon.image, BLEND_BY_ALPHA);
    const Orvane::ovImage* hero_icon = icons[Icon_Hero];
    if (hero_cell_found && hero_icon != nullptr)
        canvas->draw_image(hero_cell_x - ICON_OFFSET, hero_cell_y - ICON_OFFSET, *hero_icon, BLEND_BY_ALPHA);

    // Taking the nearest pixel keeps the cell edges sharp instead of mixing neighbouring colours.
    texture_image->resample_from(*canvas, RESAMPLE_NEAREST);
    if (texture != nullptr)
        texture->update_from_image(texture_image);
}

// Paints one cell whose top-left pixel on the canvas is (left, top). The order is ground,
// creature, door, object, so a creature's colour replaces the ground's. Icons are only queued
// here, and redraw draws them. The tile must exist.
void MiniMap::paint_tile(const Floor& floor, int x, int y, int left, int top, int cell)
{
    const Tile& tile = *floor.get_tile(x, y);
    switch (tile.type)
    {
    case Tile_Wall:
        canvas->fill_rectangle(left, top, cell, cell, wall_colour);
        break;
    case Tile_Walkable:
    case Tile_Door:
        // Ground that was explored earlier but is out of view now gets the darker colour.
        canvas->fill_rectangle(left, top, cell, cell, tile.in_view ? lit_floor_colour : dark_floor_colour);
        break;
    case Tile_StairsDown:
    case Tile_StairsUp:
        canvas->fill_rectangle(left, top, cell, cell, lit_floor_colour);
        queue_icon(icons[tile.type == Tile_StairsDown ? Icon_StairsDown : Icon_StairsUp], left, top);
        break;
    case Tile_Water:
        canvas->fill_rectangle(left, top, cell, cell, WATER);
        break;
    case Tile_Acid:
        canvas->fill_rectangle(left, top, cell, cell, ACID);
        break;
    case Tile_Lava:
        canvas->fill_rectangle(left, top, cell, cell, LAVA);
        break;
    case Tile_Swamp:
        canvas->fill_rectangle(left, top, cell, cell, SWAMP);
        break;
    // Other tile types leave the cell transparent.
    default:
        break;
    }

    // The cast gives null for an empty tile as well as for an occupant that is not a creature.
    if (const auto* creature = dynamic_cast<const LiveObject*>(tile.occupant))
    {
        switch (creature->get_kind())
        {
        case Creature_NPC:
            queue_icon(icons[Icon_Shop], left, top);
            break;
        case Creature_Hero:
            // Only remembered here; redraw draws the hero's icon once everything else is done.
            hero_cell_found = true;
            hero_cell_x = left;
            hero_cell_y = top;
            break;
        case Creature_Pet:
            canvas->fill_rectangle(left, top, cell, cell, PET);
            break;
        case Creature_Enemy:
            // An explored tile can be out of view, and an enemy standing there is not shown.
            if (show_enemies && floor.is_tile_in_view(x, y))
                canvas->fill_rectangle(left, top, cell, cell, ENEMY);
            break;
        }
    }

    if (const Door* door = tile.door; door != nullptr && door->locked)
    {
        if (door->key_names != nullptr && !door->key_names->empty())
        {
            const std::vector<std::string>& keys = *door->key_names;
            for (size_t k = 0; k < keys.size(); ++k)
            {
                // The inserted keys are recorded by their index in key_names. If a door wants
                // three keys and key 0 is in, icons are queued for keys 1 and 2, shifted by one
                // and two cells: the gap is not closed up.
                const bool inserted =
                    std::any_of(door->inserted_keys.begin(), door->inserted_keys.end(),
                                [k](const auto& entry) { return entry.first == static_cast<int>(k); });
                if (inserted)
                    continue;
                // The k-th key stands k cells right and down, so that the icons of one door do not cover each other.
                const int shift = static_cast<int>(k) * cell;
                queue_icon(key_icon(keys[k]), left + shift, top + shift);
            }
        }
        else
        {
            // A locked door that names no keys gets the general key icon.
            queue_icon(icons[Icon_Key], left, top);
        }
    }

    // An object covering several tiles is the first of each of them: it is shown once.
    const GameObject* first = tile.objects.empty() ? nullptr : tile.objects.front();
    if (first != nullptr && first != previous_first_object)
    {
        if (first->get_type() == Object_TeleportPad)
        {
            queue_icon(icons[Icon_Teleport], left, top);
        }
        else if (first->get_type() == Object_TreasureChest)
        {
            const auto* chest = dynamic_cast<const Treasure_Chest*>(first);
            // A chest appears only while it is locked with a key that has an icon of its own;
            // other chests leave no mark.
            const Orvane::ovImage* key = chest != nullptr && chest->is_locked ? key_icon(chest->required_key) : nullptr;
            if (key != nullptr)
            {
                queue_icon(icons[Icon_TreasureChest], left, top);
                // Queued after the chest, so the key is drawn on top of it.
                queue_icon(key, left, top);
            }
        }
    }
    previous_first_object = first;
}

// The position given is the cell's top-left corner, and the offset is taken off here for all
// callers but the hero, whose icon redraw shifts itself. The queue only borrows the image.
void MiniMap::queue_icon(const Orvane::ovImage* image, int x, int y)
{
    if (image != nullptr)
        queued_icons.push_back(QueuedIcon{image, x - ICON_OFFSET, y - ICON_OFFSET});
}

// Compares the name with each numbered key name in turn: "key_item3" gives key_icons[2]. Null for
// other names, which queue_icon then ignores.
const Orvane::ovImage* MiniMap::key_icon(const std::string& key_name) const
{
    for (int i = 0; i < KEY_ICON_COUNT; ++i)
    {
        if (key_name == Orvane::format_string(KEY_ITEM_NAME, i + 1))
            return key_icons[static_cast<size_t>(i)];
    }
    return nullptr;
}

// Takes a distance in window pixels and moves the map's centre, so a positive dx shows what lies
// further right.
void MiniMap::pan_by(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    const Floor* floor = Floor::instance;
    if (floor == nullptr)
        return;
    const Orvane::Vector2<int> grid = floor->get_grid_size();
    if (grid.x <= 0 || grid.y <= 0)
        return;
    const Orvane::Vector2<float> scaled = get_scaled_size();
    // The cell size at zoom 1, whatever the zoom: a drag moves the map by whole tiles of that size.
    const float cell_width = std::max(1.0f, std::ceil(scaled.x / static_cast<float>(grid.x)));
    const float cell_height = std::max(1.0f, std::ceil(scaled.y / static_cast<float>(grid.y)));
    // The cast drops the part of a tile that is left over. On a map 800 wide over 64 tiles a cell
    // is 12.5 rounded up to 13, so 30 pixels move the map by 2 tiles.
    pan.x += static_cast<int>(dx / cell_width);
    pan.y += static_cast<int>(dy / cell_height);
    // The reach grows with the zoom: at zoom 2 a floor of 64 tiles can be panned 64 tiles either
    // way from the hero, at zoom 1 only 32.
    const int reach_x = static_cast<int>(zoom * static_cast<float>(grid.x)) / 2;
    const int reach_y = static_cast<int>(zoom * static_cast<float>(grid.y)) / 2;
    pan.x = std::clamp(pan.x, -reach_x, reach_x);
    pan.y = std::clamp(pan.y, -reach_y, reach_y);
    redraw();
}

// A larger zoom means fewer and bigger tiles. The pan is dropped, so the view returns to the hero;
// at the limit the zoom does not change, and neither the pan nor the picture is touched.
void MiniMap::zoom_in()
{
    previous_zoom = zoom;
    zoom = std::min(zoom + zoom_step, max_zoom);
    if (zoom != previous_zoom)
    {
        pan = Orvane::Vector2<int>(0, 0);
        redraw();
    }
}

void MiniMap::zoom_out()
{
    previous_zoom = zoom;
    // Held at min_zoom, with the same rule as zoom_in: no change, no repaint.
    zoom = std::max(zoom - zoom_step, min_zoom);
    if (zoom != previous_zoom)
    {
        pan = Orvane::Vector2<int>(0, 0);
        redraw();
    }
}

// --- Pointer, keys and pad ---

bool MiniMap::has_press_point() const
{
    // One differing coordinate is enough, so a press at (-1, 40) still counts.
    return press_point.x != NO_POINT.x || press_point.y != NO_POINT.y;
}

void MiniMap::on_mouse_down(const Orvane::Vector2<float>& at)
{
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse != nullptr && mouse->pressed_now[Orvane::Mouse::BUTTON_LEFT])
    {
        // From here until the release contains accepts points everywhere, so a drag may leave the
        // map. The press point is kept for two uses: it allows panning in on_mouse_move and
        // measures a tap in on_mouse_up.
        dragging = true;
        last_pointer = at;
        press_point = at;
        redraw();
    }
    if (mouse != nullptr && mouse->pressed_now[Orvane::Mouse::BUTTON_MIDDLE])
    {
        // The middle button restores the starting zoom and centres on the hero.
        zoom = previous_zoom = START_ZOOM;
        pan = Orvane::Vector2<int>(0, 0);
        redraw();
    }
    BaseMenu::on_mouse_down(at);
}

void MiniMap::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_move(delta, at);
    if (!visible)
        return;
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    if (mouse == nullptr)
        return;
    // The wheel value is a running total, so the turn made in this frame is the difference from
    // the previous state.
    const float wheel = mouse->current.wheel - mouse->previous.wheel;
    if (wheel > 0.0f)
        zoom_in();
    else if (wheel < 0.0f)
        zoom_out();
    // The press must have begun on this map: a button already held when the pointer comes in from
    // elsewhere does not pan.
    if (mouse->is_button_down(Orvane::Mouse::BUTTON_LEFT) && has_press_point())
    {
        // Dragging moves the content with the pointer.
        const Orvane::Vector2<float> moved = last_pointer - at;
        pan_by(moved.x, moved.y);
    }
    // Updated on moves without a drag too, so that each step is measured from the latest position.
    last_pointer = at;
}

void MiniMap::on_mouse_up(const Orvane::Vector2<float>& at)
{
    const Orvane::Mouse* mouse = Orvane::Mouse::instance;
    const bool released = mouse != nullptr && mouse->released_now[Orvane::Mouse::BUTTON_LEFT];
    if (released)
    {
        redraw();
        last_pointer = at;
    }
    dragging = false;
    if (visible && released)
    {
        // Copied before the base class gets the release, because set_visible clears press_point.
        const Orvane::Vector2<float> pressed = press_point;
        BaseMenu::on_mouse_up(at);
        if (ConfigManager::compact_interface() && !(pressed == NO_POINT))
        {
            const float dx = at.x - pressed.x;
            const float dy = at.y - pressed.y;
            // Only a release close to the press is a tap: 3 across and 4 down is a distance of 5.
            // A longer way was a drag and leaves the map open.
            if (std::sqrt(dx * dx + dy * dy) <= TAP_DISTANCE)
                set_visible(false);
        }
    }
    // Cleared for a release of another button as well, which ends panning until the next left
    // press.
    press_point = NO_POINT;
}

bool MiniMap::contains(const Orvane::Vector2<float>& point) const
{
    if (!visible)
        return false;
    if (dragging)
        return true;
    // The close button is tested on its own because it sits in the frame's corner, outside the map
    // sprite.
    return map_sprite->contains(point) || (close_button != nullptr && close_button->contains(point));
}

bool MiniMap::contains(float x, float y) const
{
    return contains(Orvane::Vector2<float>(x, y));
}

// Keys are used only while the window is open; the sticky map does not react to them.
bool MiniMap::on_key_input()
{
    const Orvane::Keyboard* keys = Orvane::Keyboard::instance;
    if (!visible || keys == nullptr)
        return false;
    if (keys->is_key_just_pressed(Orvane::KeyCode_Subtract))
    {
        zoom_out();
        return true;
    }
    if (keys->is_key_just_pressed(Orvane::KeyCode_Add))
    {
        zoom_in();
        return true;
    }
    return false;
}

// While the window is open it claims each pad button, also those without an action here, so they
// do not reach what lies behind it. The actions follow the release of a button, one per call.
bool MiniMap::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (!visible)
        return false;
    if (pad == nullptr)
        return true;
    if (pad->is_button_just_released(Orvane::PadButton_LeftStick))
    {
        // Pressing the left stick brings the view back to the hero.
        pan = Orvane::Vector2<int>(0, 0);
        redraw();
    }
    else if (pad->is_button_just_released(Orvane::PadButton_RightShoulder))
    {
        zoom_in();
    }
    else if (pad->is_button_just_released(Orvane::PadButton_LeftShoulder))
    {
        zoom_out();
    }
    else if (pad->is_button_just_released(Orvane::PadButton_B) || pad->is_button_just_released(Orvane::PadButton_Back))
    {
        set_visible(false);
    }
    return true;
}

bool MiniMap::on_pad_update(Orvane::GamePad* pad)
{
    if (pad == nullptr)
        return true;
    Orvane::Vector2<float> move(pad->left_stick.x * PAD_PAN_SPEED, pad->left_stick.y * PAD_PAN_SPEED);
    // The D-pad counts only while the left stick is at rest, and the first direction found wins,
    // so it does not pan diagonally.
    if (move.x == 0.0f && move.y == 0.0f)
    {
        if (pad->is_button_down(Orvane::PadButton_DPadLeft))
            move = Orvane::Vector2<float>(-DPAD_PAN, 0.0f);
        else if (pad->is_button_down(Orvane::PadButton_DPadRight))
            move = Orvane::Vector2<float>(DPAD_PAN, 0.0f);
        else if (pad->is_button_down(Orvane::PadButton_DPadUp))
            move = Orvane::Vector2<float>(0.0f, -DPAD_PAN);
        else if (pad->is_button_down(Orvane::PadButton_DPadDown))
            move = Orvane::Vector2<float>(0.0f, DPAD_PAN);
    }
    // The right stick zooms only when nothing pans, since a zoom step would throw the pan away.
    if (move.x == 0.0f && move.y == 0.0f)
    {
        // Held, the stick zooms one step per PAD_ZOOM_MS.
        if (pad->right_stick.y < -pad->stick_threshold && pad_zoom_timer < 0.0f)
        {
            zoom_in();
            pad_zoom_timer = PAD_ZOOM_MS;
        }
        else if (pad->right_stick.y > pad->stick_threshold && pad_zoom_timer < 0.0f)
        {
            zoom_out();
            pad_zoom_timer = PAD_ZOOM_MS;
        }
    }
    else
    {
        pan_by(move.x, move.y);
    }
    return true;
}

// --- Showing, sticky mode and the timed update ---

void MiniMap::show(bool value, bool animate)
{
    (void)animate;
    // The map has no slide: it appears and goes at once, whatever animate says.
    set_visible(value);
}

void MiniMap::set_visible(bool value)
{
    // A press or pointer position from before the change must not turn into a pan or a tap
    // afterwards.
    press_point = NO_POINT;
    last_pointer = NO_POINT;
    pad_zoom_timer = 0.0f;
    // At once, also when the flag already holds: the owner calls it to re-place the map after a change.
    visible = value;
    if (close_button != nullptr)
        close_button->set_highlighted(false);
    if (value)
    {
        pan = Orvane::Vector2<int>(0, 0);
        // The map may still have its sticky place and size, so the window's are put back before
        // the buttons, the title and the picture are worked out from them.
        place_map(window_position, window_size);
        if (GameScreen::in_pad_mode())
        {
            const Orvane::Rectangle<float> map = map_sprite->get_bounds();
            const Orvane::Vector2<float> corner(map.x + map.width - BUTTON_INSET, map.y + map.height);
            zoom_out_button->set_visible(true);
            zoom_in_button->set_visible(true);
            // The zoom-out button stands above the zoom-in one, by that button's height and the
            // gap.
            zoom_out_button->set_button_position(
                corner - Orvane::Vector2<float>(0.0f, zoom_in_button->get_height() + BUTTON_GAP));
            zoom_in_button->set_button_position(corner - Orvane::Vector2<float>(0.0f, BUTTON_INSET));
        }
        if (is_enabled())
            set_enabled(false);
        place_title_and_close_button();
        // Painted at once rather than by update, so the first frame already fits the new size.
        redraw();
        return;
    }
    zoom_in_button->set_visible(false);
    zoom_out_button->set_visible(false);
    // Closing a sticky map moves it to its sticky place instead of removing it. The picture is
    // only marked stale, and the next update with a free timer repaints it. The base class's
    // enabled flag is on just in this state.
    if (sticky)
    {
        set_enabled(true);
        place_map(sticky_position, sticky_size);
        up_to_date = false;
    }
    else if (is_enabled())
    {
        set_enabled(false);
    }
}

// Leaves the map at the window's place; a following set_visible(false) moves it to the sticky
// bounds.
void MiniMap::set_sticky(bool value)
{
    sticky = value;
    pan = Orvane::Vector2<int>(0, 0);
    place_map(window_position, window_size);
    up_to_date = false;
}

// Only stores the bounds: they take effect at the next set_visible(false) in sticky mode.
void MiniMap::set_sticky_bounds(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side)
{
    sticky_position = centre;
    sticky_size = side;
    press_point = NO_POINT;
    last_pointer = NO_POINT;
}

void MiniMap::update(float& elapsed_ms)
{
    if (redraw_timer > 0.0f)
        redraw_timer -= elapsed_ms;
    // Two cases repaint: a map marked stale, and a sticky map with its window closed, which is
    // refreshed over and over to follow the game. The timer keeps both to one repaint per
    // REDRAW_MS.
    if ((!up_to_date || (sticky && !visible)) && redraw_timer <= 0.0f)
    {
        redraw();
        up_to_date = true;
        redraw_timer = REDRAW_MS;
    }
    // Counts on until it is below zero, which is what on_pad_update waits for; stopping at exactly
    // zero would block the stick's zoom.
    if (pad_zoom_timer >= 0.0f)
        pad_zoom_timer -= elapsed_ms;
}

// --- Drawing and placement ---

void MiniMap::place_map(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side)
{
    // The window and the sticky map share this placement, given by centre and size. It leaves the
    // title and the close button alone, so for an open window place_title_and_close_button has to
    // follow.
    position = centre;
    size = side;
    menu_size = side;
    map_sprite->position = centre;
    map_sprite->set_size(side);
    frame->position = centre;
    frame->origin = Orvane::Vector2<float>(frame->source.width * 0.5f, frame->source.height * 0.5f);
    // Taken from the map's size, which must therefore be set first.
    frame->set_size(map_sprite->get_scaled_size() * FRAME_SCALE);
    // The clamp comes before the cast, because an 8-bit value wraps: 300 would become 44, not full
    // opacity.
    color.a = static_cast<uint8_t>(std::clamp(window_alpha, 0, 255));
    map_sprite->color = color;
    frame->color = color;
}

void MiniMap::place_title_and_close_button()
{
    // The frame is centred on the map at FRAME_SCALE times its size.
    const Orvane::Vector2<float> framed = map_sprite->get_scaled_size() * FRAME_SCALE;
    const Orvane::Vector2<float> top_right(frame->position.x + framed.x * 0.5f, frame->position.y - framed.y * 0.5f);
    const float title_height = title->measure_text(title->get_text()).y;
    // Centred over the map, clear of the close button in the frame's corner.
    title->position = Orvane::Vector2<float>(frame->position.x, top_right.y + title_height + TITLE_BELOW);
    if (close_button == nullptr)
        return;
    // The window's size follows the screen's: the button stays on the frame's top-right corner.
    close_button_offset = Orvane::Vector2<float>(framed.x * 0.5f, CLOSE_BUTTON_BELOW - framed.y * 0.5f);
    close_button->set_button_position(position + close_button_offset);
}

void MiniMap::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> screen;
    // The centre comes from the visible part of the screen and not from the width and height
    // passed in.
    visible_screen_rectangle(&screen, 1.0f);
    const Orvane::Vector2<float> centre(screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f);
    // window_position changes for a closed window too, so that it opens in the new centre.
    position = home_position = window_position = centre;
    map_sprite->position = centre;
    frame->position = centre;
    if (asked_window_size.x > 0.0f)
        window_size = fitted_window_size();
    if (visible)
        place_map(window_position, window_size);
    place_title_and_close_button();
}

// Shrinks the asked size when it does not fit, and never enlarges it. The longer side is held
// against the shorter side of the screen, so the frame fits both ways. With room for 600, a window
// of 800 by 400 is multiplied by 0.75 and becomes 600 by 300. An unknown screen size leaves the
// asked size as it is.
Orvane::Vector2<float> MiniMap::fitted_window_size() const
{
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    if (screen.width <= 0.0f || screen.height <= 0.0f)
        return asked_window_size;
    // The window keeps its shape; the frame stands FRAME_SCALE times the map's size around it.
    const float room = std::max(0.0f, std::min(screen.width, screen.height) - 2.0f * SCREEN_MARGIN) / FRAME_SCALE;
    const float largest = std::max(asked_window_size.x, asked_window_size.y);
    if (largest <= room || largest <= 0.0f)
        return asked_window_size;
    return asked_window_size * (room / largest);
}

// The map is placed by absolute positions, so a move by a distance changes nothing and is not
// passed to the base class.
void MiniMap::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
}

// From back to front: frame, map, then the title and the zoom buttons at one depth, and the close
// button nearest.
void MiniMap::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - CLOSE_IN_FRONT);
    frame->depth = value;
    map_sprite->depth = value - MAP_IN_FRONT;
    title->depth = map_sprite->depth - TITLE_IN_FRONT;
    zoom_in_button->set_button_depth(title->depth);
    zoom_out_button->set_button_depth(title->depth);
}

void MiniMap::draw()
{
    if (!visible)
    {
        // With the window closed, a sticky map shows only its frame and picture, without title or
        // buttons.
        if (sticky)
        {
            frame->draw();
            map_sprite->draw();
        }
        return;
    }
    frame->draw();
    map_sprite->draw();
    title->draw();
    if (zoom_out_button->is_visible())
        zoom_out_button->draw();
    if (zoom_in_button->is_visible())
        zoom_in_button->draw();
    if (close_button != nullptr && !sliding)
        close_button->draw();
}
} // namespace Murkhollow
