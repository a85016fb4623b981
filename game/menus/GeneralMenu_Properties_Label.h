#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/Properties_Label.h"

#include <map>
#include <string>

namespace Murkhollow
{
class ImageButton;

// The properties panel as the game-pad windows use it: a panel of fixed size that stays where its owner puts it and
// whose frame is drawn even while it describes nothing. Its action buttons are pad glyphs, two to a row along its
// bottom edge, each bound to a face button; the owner asks which action a released pad button stands for and runs
// it itself. Never the global instance. The pad inventory, the pad store and the effect row's icons own one each.
class GeneralMenu_Properties_Label : public Properties_Label
{
public:
    static constexpr float MAX_TEXT_INSET = 50.0f; // max_text_width is the panel's width less this
    static constexpr float PANEL_MARGIN = 22.0f;
    static constexpr float PANEL_SPACING = 22.0f;
    static constexpr float FIRST_COLUMN_WIDTH = 110.0f; // a glyph button and its label take at least this
    static constexpr float LABEL_RIGHT_GAP = 10.0f;     // a wrapped label ends this far inside the right edge

    GeneralMenu_Properties_Label(const Orvane::Vector2<float>& panel_size, float depth_value);
    ~GeneralMenu_Properties_Label() override;
    GeneralMenu_Properties_Label(const GeneralMenu_Properties_Label&) = delete;
    GeneralMenu_Properties_Label& operator=(const GeneralMenu_Properties_Label&) = delete;

    // The action bound to the pad button (a PadButton number). False, and `action` left alone, when the panel
    // shows no button for it.
    bool action_for_button(int pad_button, std::string& action) const;
    // The pad button now showing the action; -1 when none does.
    int button_for_action(const std::string& action) const;
    const std::map<int, std::string>& bound_actions() const { return action_buttons; }

    // The frame always; everything else only while visible.
    void draw() override;
    // Also forgets every pad button.
    void clear() override;
    // The owner places the panel; it is never pulled back onto the screen.
    void keep_on_screen() override;
    // Rows of two glyph buttons standing on the panel's bottom edge: a third action opens a second row below the
    // first, and the rows rise together so that the last one stands on the edge.
    void add_action_buttons(Orvane::Vector2<float>* cursor, const std::string& actions, float gap,
                            float* max_right) override;
    // The glyph button for the action, bound to its face button; null (and nothing recorded) for "Drop" while both
    // "Sell" and "Equip" or "Unequip" are already bound.
    ImageButton* add_action_button(const std::string& action) override;

private:
    // The face button that carries the action given what is already bound; -1 for none.
    int pad_button_for(const std::string& action) const;

    std::map<int, std::string> action_buttons;
};
} // namespace Murkhollow
