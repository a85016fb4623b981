#pragma once
#include "engine/core/DisplayMode.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"

#include <vector>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class CheckBox;
class ImageButton;

struct Resolution
{
    int width = 0;
    int height = 0;
};

// The sizes the display offers that the game can lay itself out in (at least 1024 x 720), each once, by width.
// Modes of equal width keep the order the display reports them in (a stable sort).
std::vector<Resolution> build_resolution_list(const Orvane::DisplayModeCollection& modes);

// The main menu's display settings: the resolution between two arrows, "Fullscreen", "Idle on BKGND" (pause while
// the window is in the background) and Apply. Flipping a box or picking a size changes nothing until Apply, which
// stores the three settings in config.ini, switches the display mode at once and has the main menu show its
// Graphics page again; the flipped boxes stay as they are when the window is shown again within one visit of the
// main menu. When the display offers no usable size the window shows the back buffer's size and Apply keeps it.
// The main menu builds, places, shows and feeds it; keys are not taken. Owns every child.
class GraphicOptions : public BaseMenu
{
public:
    // Rows of the pad focus.
    static constexpr int ROW_FULLSCREEN = 0;
    static constexpr int ROW_IDLE = 1;
    static constexpr int ROW_RESOLUTION = 2;

    // The resolutions come from the graphics device's display modes.
    explicit GraphicOptions(const Orvane::Vector2<float>& at);
    // The resolutions come from `modes` instead.
    GraphicOptions(const Orvane::Vector2<float>& at, const Orvane::DisplayModeCollection& modes);
    ~GraphicOptions() override;
    GraphicOptions(const GraphicOptions&) = delete;
    GraphicOptions& operator=(const GraphicOptions&) = delete;

    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;

    // Clamped to the three rows; the focused row's text turns yellow.
    void set_focus(int row);
    void previous_resolution();
    // Only on the resolution row.
    void next_resolution();
    void toggle_focused();
    void update_arrows();
    // Stores the settings, writes config.ini, switches the display and asks the main menu for page Graphics.
    void apply();
    // The text between the arrows: the chosen size, or "Only detected WxH" when the list is empty.
    std::string resolution_text() const;

    Orvane::Sprite* panel = nullptr;
    int focus = ROW_FULLSCREEN;
    std::vector<Resolution> resolutions;
    Orvane::Font* resolution_font = nullptr;
    CheckBox* fullscreen_box = nullptr;
    CheckBox* idle_box = nullptr;
    Orvane::Font* idle_label = nullptr;
    int selected = 0;
    ImageButton* left_arrow = nullptr;
    ImageButton* right_arrow = nullptr;
    ImageButton* apply_button = nullptr;
    Orvane::Font* fullscreen_label = nullptr;

private:
    void build(const Orvane::DisplayModeCollection& modes);
    void layout();
};
} // namespace Murkhollow
