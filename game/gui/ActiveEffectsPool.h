#pragma once
#include "game/gui/BaseMenu.h"
#include "game/gui/SpriteProgressIndicator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Murkhollow
{
class GeneralMenu_Properties_Label;
class ImageButtonGamePadButton;
class LiveObject;
class StatusEffect;

// The column of icons of the status effects on the hero. Each icon darkens from the top as the effect's turns run
// out and counts the turns left; the turn handler refreshes the counts at the end of every round, and the hero
// tells it when effects start and end. Hovering an icon shows the effect's description in the properties pop-up.
//
// With a pad, the player holds the button of SHOW STATUS EFFECTS to browse: every icon becomes its description
// panel, the column moves 20 pixels left and the panels rise so that the first one ends just above the row's
// place. The browse offset moves the column along its length (y): d-pad left and the left stick's x to the left
// bring it back towards 0, d-pad right and the stick to the right scroll it to show the panels further along, as
// far as the last panel coming onto the screen. A column that fits the screen does not move.
//
// The mouse interface hangs the column down from the top-right corner. The game pad's browsing layout stands it up
// from the bottom-left corner instead, first icon lowest, so that icons and panels stay above the screen's bottom
// edge; there scrolling moves the column down, and the pad glyph stands above the top icon.
//
// It is a fixed-depth menu registered with the menu manager; hit tests hold even while it is hidden. Owns its
// icons (reused, never deleted before the row), their panels and the pad glyph.
class ActiveEffectsPool : public BaseMenu
{
public:
    // One icon; reused through its free flag rather than deleted. In game-pad mode it owns its description panel
    // and, while in description mode, stands for that panel: its size and bounds are the panel's.
    class ButtonEffect : public SpriteProgressIndicator
    {
    public:
        static constexpr float PANEL_WIDTH = 350.0f;
        static constexpr float PANEL_HEIGHT = 320.0f;

        ButtonEffect();
        ~ButtonEffect() override;

        // Nothing while free; the panel in description mode; else the icon with its overlay and count.
        void draw() override;
        Orvane::Vector2<float> get_scaled_size() const override;
        float get_width() const override;
        float get_height() const override;
        Orvane::Rectangle<float> get_bounds() const override;

        GeneralMenu_Properties_Label* get_description() const { return description; }
        bool shows_description() const { return description_mode && description != nullptr; }

        std::int32_t largest_turns = 0; // the largest count seen for the current effect: the range's maximum
        bool free = true;
        StatusEffect* effect = nullptr;
        bool description_mode = false;

    private:
        GeneralMenu_Properties_Label* description = nullptr; // owned; game-pad mode only
    };

    static ActiveEffectsPool* instance;
    static constexpr float SPACING = 13.0f;
    static constexpr float COMPACT_SPACING = 7.0f;
    static constexpr std::int32_t MAX_SHOWN = 19;
    static constexpr float ICON_SIZE = 64.0f;
    static constexpr float COMPACT_ICON_SIZE = 42.0f;
    // A panel rises by its height less this, so that it ends just below where its icon began.
    static constexpr float PANEL_RAISE_KEEP = 40.0f;
    static constexpr float BROWSE_SHIFT_X = -20.0f;
    // Browse scrolling, in pixels per millisecond.
    static constexpr float SCROLL_SPEED = 100.0f / 150.0f;
    static constexpr const char* TEXT_NO_EFFECTS = "NO STATUS EFFECTS ACTIVE";

    enum Layout
    {
        Layout_Hanging,  // down from the row's place
        Layout_Browsing, // up from the row's place
    };

    explicit ActiveEffectsPool(const Orvane::Vector2<float>& at, Layout column = Layout_Hanging);
    ~ActiveEffectsPool() override;
    ActiveEffectsPool(const ActiveEffectsPool&) = delete;
    ActiveEffectsPool& operator=(const ActiveEffectsPool&) = delete;

    // Every icon shows the hero's turns left of its effect: none darkened for a permanent effect, all of it once
    // the hero has lost the effect. A count above the largest seen widens the range to it.
    void update_durations();
    // Shows the effect of that name, or refreshes the icon already showing it, and ends browsing. An unknown
    // effect, or one that is not meant to be shown, adds nothing.
    void add_effect(const std::string& effect_name);
    // Every effect the creature has, in the order it got them; used when a game is restored.
    virtual void add_effects_of(LiveObject* creature);
    // The first icon showing the definition is freed for reuse; browsing ends.
    void remove_effect(StatusEffect* definition);
    // Active icons first, in their order, as a column from the row's position along the layout's direction
    // (panels while browsing).
    void layout();
    // With an icon shown the descriptions replace the icons, scrolled to the start; without one the alert says
    // there is nothing to browse.
    void begin_browse();
    void end_browse();

    // The first `shown` icons, stopping at a free one, then the pad glyph over the column outside browsing.
    void draw() override;
    // Any active icon under the point, shown or hidden.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;
    // The effect under the pointer in the properties pop-up, beside its icon.
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_down(const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // Browse scrolling; the pad's frame is taken while browsing.
    bool on_pad_update(Orvane::GamePad* pad) override;
    // The game-pad layout puts the row in the bottom-left corner; both keep it on the screen. Browsing ends.
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;

    ImageButtonGamePadButton* get_pad_glyph() const { return pad_glyph; }
    Layout get_layout() const { return column_layout; }

    float spacing = SPACING;
    std::vector<ButtonEffect*> buttons; // owned
    std::int32_t max_shown = MAX_SHOWN;
    std::int32_t shown = 0;
    bool browsing = false;
    float scroll_offset = 0.0f; // 0 or negative: how far the browsed column has moved up
    float total_length = 0.0f;  // of the column laid out last, spacing included
    float icon_size = ICON_SIZE;

private:
    ImageButtonGamePadButton* pad_glyph = nullptr; // owned; game-pad mode only
    Layout column_layout = Layout_Hanging;
};
} // namespace Murkhollow
