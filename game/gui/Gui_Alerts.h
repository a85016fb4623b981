#pragma once
#include "engine/core/Object2d.h"
#include "engine/core/Rectangle.h"
#include "game/rules/RunEvents.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// One short message at a time in large letters in the upper part of the screen, coloured by kind, for ALERT_MS;
// beside it an optional fading icon and the hourglass shown while the player waits for the turn. The object's
// position is the top-right anchor: 60 pixels left of the visible rectangle's right edge, 20 below its top.
// The icon of show_icon is centred in a 44 x 44 box that hangs just below the anchor, centred on its x, so that
// both it and the hourglass moved to its left stay on screen.
class Gui_Alerts : public Orvane::Object2d
{
public:
    static Gui_Alerts* instance;
    static constexpr float ALERT_MS = 4000.0f;
    static constexpr float ICON_BOX = 44.0f;

    Gui_Alerts(const Orvane::Vector2<float>& alerts_size, float alerts_depth);
    ~Gui_Alerts() override;
    Gui_Alerts(const Gui_Alerts&) = delete;
    Gui_Alerts& operator=(const Gui_Alerts&) = delete;

    // The text is shown as given (callers translate it); one wider than the alerts object is wrapped to 95 % of
    // its width. Restarts the timer and hides the icon. Kinds outside 0..3 keep the previous colour.
    void show_alert(const std::string& text, int kind);
    void layout();
    void show_icon(float duration_ms, const std::string& sheet_name, const std::string& image);
    void show_waiting_turn();
    void hide_waiting_turn();
    // Ends the alert on show and its icon at once: a new floor starts without the old floor's messages.
    void clear();
    // A veiled overlay (the pause menu) would dim what the alerts say to a shadow, and a save that fails behind it
    // must be read as clearly as any other: while it is shown the alerts are drawn just in front of it.
    void raise_above(float overlay_depth);
    // Back to the depth they were made with.
    void lower();
    virtual void update(float& elapsed_ms);
    void draw() override;
    // The alerts' own depth; the text and the icon are drawn just in front of it.
    void set_depth(float value);

    Orvane::Font* get_text() const { return text; }
    Orvane::Sprite* get_icon() const { return icon; }
    Orvane::Sprite* get_hourglass() const { return hourglass; }
    bool is_icon_shown() const { return icon_shown; }
    float get_text_time_left() const { return text_time_left; }
    Orvane::Rectangle<float> get_screen_rectangle() const { return screen_rectangle; }

private:
    Orvane::Sprite* icon = nullptr; // owned
    bool icon_shown = false;
    float icon_time_left = 0.0f;
    float icon_duration = 0.0f;
    Orvane::Font* text = nullptr; // owned
    float text_time_left = 0.0f;
    Orvane::Sprite* hourglass = nullptr; // owned
    Orvane::Rectangle<float> screen_rectangle;
    float home_depth = 0.0f;
};
} // namespace Murkhollow
