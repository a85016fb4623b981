#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <array>
#include <vector>

namespace Orvane
{
class Font;
class GamePad;
class Sprite;
class Texture2D;
class ovImage;
} // namespace Orvane

namespace Murkhollow
{
class Floor;
class ImageButtonGamePadButton;

// The map of the current floor: the explored tiles around the hero as coloured cells with small icons (stairs,
// shops, teleport pads, locked doors with their keys, locked chests, the hero), painted on the CPU into an image
// and uploaded to a texture of its own. The player opens it as a window, zooms and pans it with the pointer, the
// keys or the pad; the same object is the small always-on map of the screen's top-right corner (sticky mode), which
// redraws itself at most once a second. One exists while a run is played (MiniMap::instance); the game screen
// owns it through its scene. Owns its images, texture, sprites, title and buttons.
//
// The texture is made once at the size of the `minimap` setting, bounded by MAX_TEXTURE_SIDE and the device's
// largest texture, and updated in place on every redraw.
class MiniMap : public BaseMenu
{
public:
    static MiniMap* instance;
    static constexpr float START_ZOOM = 1.4f;
    static constexpr float MIN_ZOOM = 1.0f;
    static constexpr float MAX_ZOOM = 6.0f;
    static constexpr float ZOOM_STEP = 1.0f;
    static constexpr int DEFAULT_TEXTURE_SIDE = 256;
    // The setting is bounded only from below; a side this large already costs 16 MiB per image.
    static constexpr int MAX_TEXTURE_SIDE = 2048;
    static constexpr float REDRAW_MS = 1000.0f;
    static constexpr float PAD_ZOOM_MS = 80.0f;
    static constexpr int WINDOW_ALPHA = 230;
    static constexpr float FRAME_SCALE = 1.1f;
    // Pixels kept free between the opened window's frame and the screen's edges: room for the close button, which
    // stands out of the frame's corner, and for the menus bar along the bottom edge, whose map button closes it.
    static constexpr float SCREEN_MARGIN = 75.0f;
    static constexpr int ICON_OFFSET = 16;       // pixels up and left of the cell's corner
    static constexpr float TAP_DISTANCE = 15.0f; // compact interface: a release this near its press closes the map
    static constexpr int KEY_ICON_COUNT = 6;
    static constexpr const char* TEXTURE_NAME = "MiniMap din tex";
    static constexpr const char* FRAME_TEXTURE = "minimap.png";

    // The icons, in the order of the file names they are read from.
    enum Icon
    {
        Icon_Shop = 0,
        Icon_StairsUp,
        Icon_StairsDown,
        Icon_Hero,
        Icon_Teleport,
        Icon_Key,
        Icon_TreasureChest,
        Icon_Count,
    };

    MiniMap(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& map_size);
    ~MiniMap() override;
    MiniMap(const MiniMap&) = delete;
    MiniMap& operator=(const MiniMap&) = delete;

    // The side of the texture for the `minimap` setting `requested`: at most MAX_TEXTURE_SIDE and the device's
    // largest texture (logged when lowered), at least 1.
    static int bounded_texture_side(int requested);
    // Asks for a redraw at the next timed update: whoever changes what the map shows calls it. Nothing without a map.
    static void mark_stale();

    void set_visible(bool value) override;
    void draw() override;
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    bool on_key_input() override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool on_pad_update(Orvane::GamePad* pad) override;
    // Never slides.
    void show(bool value, bool animate) override;
    // Centres the window on the visible screen; the size arguments are not used.
    void on_screen_resize(int width, int height) override;
    // The map places its own children.
    void on_moved(const Orvane::Vector2<float>& delta) override;
    // The timed redraw (switched on in sticky mode while hidden; the game screen runs it while the window shows).
    void update(float& elapsed_ms) override;

    // Repaints the texture from the current floor; nothing without one.
    void redraw();
    void zoom_in();
    void zoom_out();
    // Moves the map's centre by a pointer movement of (dx, dy) window pixels, within half the zoomed floor.
    void pan_by(float dx, float dy);

    // The corner mode: the map stays shown in a square of the screen's top-right corner while playing.
    void set_sticky(bool value);
    // The square of the corner mode: its centre and side.
    void set_sticky_bounds(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side);

    const Orvane::ovImage* get_canvas() const { return canvas; }
    const Orvane::ovImage* get_texture_image() const { return texture_image; }
    Orvane::Texture2D* get_texture() const { return texture; }
    Orvane::Sprite* get_map_sprite() const { return map_sprite; }
    Orvane::Sprite* get_frame() const { return frame; }
    Orvane::Font* get_title() const { return title; }
    ImageButtonGamePadButton* get_zoom_in_button() const { return zoom_in_button; }
    ImageButtonGamePadButton* get_zoom_out_button() const { return zoom_out_button; }
    // The side of the texture and its image.
    int get_texture_side() const { return texture_side; }

    // Cleared to ask for the map to be drawn again (a new floor, new tiles explored).
    bool up_to_date = false;
    Orvane::Color wall_colour = Orvane::Color(0, 0, 0, 0);
    Orvane::Color lit_floor_colour = Orvane::Color(51, 51, 51, 255); // floor in view, stairs
    Orvane::Color dark_floor_colour = Orvane::Color(0, 0, 0, 255);   // explored floor out of view
    float previous_zoom = 1.0f;
    // Tiles of floor width per tile shown, within [min_zoom, max_zoom].
    float zoom = START_ZOOM;
    float zoom_step = ZOOM_STEP;
    float min_zoom = MIN_ZOOM;
    float max_zoom = MAX_ZOOM;
    Orvane::Vector2<float> last_pointer;                                       // (-1, -1): none
    Orvane::Vector2<float> press_point = Orvane::Vector2<float>(-1.0f, -1.0f); // last left press on the map
    Orvane::Vector2<int> pan;            // tiles from the hero's tile to the map's centre
    Orvane::Vector2<int> last_hero_tile; // at the last redraw
    float redraw_timer = 0.0f;           // ms until the next timed redraw may happen
    bool sticky = false;
    Orvane::Vector2<float> sticky_position; // centre of the corner map
    Orvane::Vector2<float> sticky_size;
    // The opened window's size: the size asked for at construction (asked_window_size), made smaller where the
    // screen could not hold it with its frame and close button.
    Orvane::Vector2<float> window_size;
    Orvane::Vector2<float> window_position; // centre of the opened window
    Orvane::Vector2<float> asked_window_size;
    float pad_zoom_timer = 0.0f; // ms until the right stick may zoom again; zooms only below 0
    int window_alpha = WINDOW_ALPHA;
    bool show_enemies = true;

private:
    struct QueuedIcon
    {
        const Orvane::ovImage* image;
        int x; // pixels of the canvas, top-left corner
        int y;
    };

    void create_texture(int side);
    void load_icons();
    // Map, frame and menu at (centre, side), tinted with the menu colour at window_alpha.
    void place_map(const Orvane::Vector2<float>& centre, const Orvane::Vector2<float>& side);
    void place_title_and_close_button();
    // asked_window_size, or less where the visible screen cannot hold it with its frame and SCREEN_MARGIN.
    Orvane::Vector2<float> fitted_window_size() const;
    // Queues what one explored tile shows and paints its cell.
    void paint_tile(const Floor& floor, int x, int y, int left, int top, int cell);
    void queue_icon(const Orvane::ovImage* image, int x, int y);
    // Null when no key icon is named `key_name`.
    const Orvane::ovImage* key_icon(const std::string& key_name) const;
    bool has_press_point() const;

    Orvane::ovImage* texture_image = nullptr;
    Orvane::ovImage* canvas = nullptr;
    Orvane::Texture2D* texture = nullptr; // null without a graphics device
    Orvane::Sprite* map_sprite = nullptr;
    Orvane::Sprite* frame = nullptr;
    std::array<Orvane::ovImage*, Icon_Count> icons{};
    std::array<Orvane::ovImage*, KEY_ICON_COUNT> key_icons{};
    Orvane::Font* title = nullptr;
    ImageButtonGamePadButton* zoom_in_button = nullptr;
    ImageButtonGamePadButton* zoom_out_button = nullptr;
    int texture_side = DEFAULT_TEXTURE_SIDE;
    // Kept between redraws so that a redraw allocates nothing once the canvas has its size.
    std::vector<QueuedIcon> queued_icons;
    const void* previous_first_object = nullptr; // the last scanned cell's bottom object
    bool hero_cell_found = false;
    int hero_cell_x = 0;
    int hero_cell_y = 0;
};
} // namespace Murkhollow
