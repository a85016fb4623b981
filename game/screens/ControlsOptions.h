#pragma once
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Vector2.h"
#include "game/gui/BaseMenu.h"
#include "game/data/ConfigManager.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;

// The main menu's window of keyboard bindings: twelve rows, each an action name and its key. A click on a row
// makes it wait ("Press key"); the lowest key code held next becomes its key, unless another row already has it
// (then the row goes on waiting) or it is the save key F5 (the row says why and goes on waiting). Escape never
// binds: it ends the wait with the old key. Keys chosen here live in the rows until Apply writes key_0 to key_11
// to config.ini and asks the main menu for its Options page; showing the window again drops them. Reset writes
// the default keys at once.
// A translated action name too wide for its column widens the panel about its centre; the rows, their key column
// and their hit rectangles all follow, so a click lands on the row drawn under the pointer.
// Owns its panel, font and two buttons.
class ControlsOptions : public BaseMenu
{
public:
    struct KeyRow
    {
        KeyRow() = default;
        explicit KeyRow(const std::string& action) : action_text(action) {}

        // The key's name, "?" for a key without one.
        void refresh_key_text();
        // Waiting shows "Press key" in yellow; otherwise the key's name in white.
        void set_waiting(bool value);
        // The waiting row's answer to the save key: why it cannot be bound, in red; the row goes on waiting.
        void refuse_save_key();

        int key = 0;
        std::string action_text;
        std::string key_text = "None";
        Orvane::Vector2<float> position;
        Orvane::Rectangle<float> hit_rect;
        Orvane::Color color{255, 255, 255, 255};
        bool waiting = false;
    };

    explicit ControlsOptions(const Orvane::Vector2<float>& at);
    ~ControlsOptions() override;
    ControlsOptions(const ControlsOptions&) = delete;
    ControlsOptions& operator=(const ControlsOptions&) = delete;

    // Showing ends any wait and reloads every row's key from the settings.
    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // True when the window used the keys of this frame (a wait was answered or goes on).
    bool on_key_input() override;
    void show(bool value, bool animate) override;
    // False while a row waits for a key; the main menu leaves the window with Escape only when idle.
    virtual bool is_idle() const;

    // Every row from its action label and its key setting.
    void load_rows();
    // Places the buttons and the rows from the layout file.
    void layout();

    Orvane::Font* font = nullptr;
    ImageButton* apply_button = nullptr;
    ImageButton* reset_button = nullptr;
    Orvane::Sprite* panel = nullptr;
    KeyRow key_rows[KEY_ACTION_COUNT];
    int waiting_row = -1;
    float key_column = 200.0f;

private:
    void widen_for_long_names();
    void reload_keys();
    void apply();
    void reset();
};
} // namespace Murkhollow
