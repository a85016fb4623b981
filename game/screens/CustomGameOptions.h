#pragma once
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;
class OptionSelector;

// The window in which the player sets up a custom run: the dungeon size, the difficulty and the number of floors,
// each chosen with arrows, and Start. Start shows a waiting message for two frames, then fills the "custom"
// dungeon with random floor themes of the ordinary dungeons, records the choices (statistics, profile,
// config.ini) and goes to "GameScreen", which generates the floors. The window is centred on its position; from
// Start on it ignores all input. The rows open on the indexes stored in config.ini, an index other than 0, 1 or 2
// (a hand-edited file) on the default 1. The compact interface (nothing sets it yet) shifts the close button and
// enlarges the overlay. Owns its rows, panel, overlay, font and Start button.
class CustomGameOptions : public BaseMenu
{
public:
    // The rows' ids.
    static constexpr int ROW_DUNGEON_SIZE = 0;
    static constexpr int ROW_FLOORS = 1;
    static constexpr int ROW_DIFFICULTY = 2;

    explicit CustomGameOptions(const Orvane::Vector2<float>& at);
    ~CustomGameOptions() override;
    CustomGameOptions(const CustomGameOptions&) = delete;
    CustomGameOptions& operator=(const CustomGameOptions&) = delete;

    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    void on_screen_resize(int width, int height) override;

    // Wraps at both ends; ignored while generating.
    void set_focus(int row);
    OptionSelector* find_selector(int id) const;
    // With show_message, the waiting message first (the dungeon is built two draws later); without, at once. With
    // no selectable dungeon or no floor theme to draw from it logs one line, changes nothing and takes input again.
    void start(bool show_message);
    // Fills the "custom" dungeon with `count` floors of random themes drawn from the selectable dungeons, and the
    // final boss of one of them; false, with one log line and nothing changed, when there is nothing to draw from.
    static bool fill_custom_dungeon(int count);
    // The floor count the window opens on when config.ini holds none.
    static int default_floor_count();

    Orvane::Font* font = nullptr;           // owned
    ImageButton* start_button = nullptr;    // owned
    Orvane::Sprite* panel = nullptr;        // owned
    Orvane::Sprite* overlay = nullptr;      // owned
    std::vector<OptionSelector*> selectors; // owned
    int focus = 0;
    bool generating = false;
    int countdown = 1;

private:
    void place_buttons();
    void size_overlay();
    void draw_rows();
    bool build_custom_dungeon();
};
} // namespace Murkhollow
