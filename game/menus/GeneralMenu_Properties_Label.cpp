#include "game/menus/GeneralMenu_Properties_Label.h"

#include "engine/core/StringTokenizer.h"
#include "engine/graphics/Font.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"

#include <algorithm>
#include <vector>

namespace Murkhollow
{
namespace
{
const Orvane::Color GENERAL_PROPERTY_WHITE(255, 255, 255, 255);
constexpr float BUTTON_IN_FRONT = 0.0001f;
constexpr int TEXT_ALIGN_LEFT = 0;

bool is_equip_action(const std::string& action)
{
    return action == "Equip" || action == "Unequip";
}

std::vector<std::string> split_actions(const std::string& actions)
{
    Orvane::StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter('|');
    tokenizer.tokenize(actions, 0);
    return tokenizer.get_tokens();
}
} // namespace

GeneralMenu_Properties_Label::GeneralMenu_Properties_Label(const Orvane::Vector2<float>& panel_size, float depth_value)
    : Properties_Label(false, depth_value)
{
    set_size(panel_size);
    set_scale(1.0f, 1.0f);
    keep_width = true;
    keep_height = true;
    max_text_width = panel_size.x - MAX_TEXT_INSET;
    margin = PANEL_MARGIN;
    spacing = PANEL_SPACING;
}

GeneralMenu_Properties_Label::~GeneralMenu_Properties_Label() = default;

bool GeneralMenu_Properties_Label::action_for_button(int pad_button, std::string& action) const
{
    const auto found = action_buttons.find(pad_button);
    if (found == action_buttons.end())
        return false;
    action = found->second;
    return true;
}

int GeneralMenu_Properties_Label::button_for_action(const std::string& action) const
{
    for (const auto& [pad_button, bound] : action_buttons)
    {
        if (bound == action)
            return pad_button;
    }
    return -1;
}

void GeneralMenu_Properties_Label::draw()
{
    // The frame marks where descriptions appear, so it stays while the panel describes nothing.
    const bool shown = is_visible();
    visible = true;
    Orvane::Sprite::draw();
    visible = shown;
    if (shown)
    {
        // The base would draw the background a second time.
        const Orvane::Color kept = color;
        color.a = 0;
        Properties_Label::draw();
        color = kept;
    }
}

void GeneralMenu_Properties_Label::clear()
{
    Properties_Label::clear();
    // The compact interface widens the texts of the pop-up that grows to fit them; this panel keeps its size, so
    // its texts keep to it.
    max_text_width = get_width() - MAX_TEXT_INSET;
    action_buttons.clear();
}

void GeneralMenu_Properties_Label::keep_on_screen()
{
}

int GeneralMenu_Properties_Label::pad_button_for(const std::string& action) const
{
    if (action == "Equip" || action == "Unequip")
        return Orvane::PadButton_X;
    if (action == "Sell")
        return Orvane::PadButton_Y;
    if (action == "Drop")
    {
        bool selling = false;
        bool equipping = false;
        for (const auto& [pad_button, bound] : action_buttons)
        {
            selling = selling || bound == "Sell";
            equipping = equipping || is_equip_action(bound);
        }
        if (!selling)
            return Orvane::PadButton_Y;
        // X and Y are both taken: the item is dropped from the mouse interface only.
        return equipping ? -1 : Orvane::PadButton_X;
    }
    // "Use", "Eat", "Drink", "Buy" and anything new: the main face button.
    return Orvane::PadButton_A;
}

ImageButton* GeneralMenu_Properties_Label::add_action_button(const std::string& action)
{
    const int pad_button = pad_button_for(action);
    if (pad_button < 0)
        return nullptr;
    action_buttons[pad_button] = action;

    ImageButtonGamePadButton* button = nullptr;
    // Only this panel fills the pool, so every pooled button is a glyph button.
    if (ImageButton* pooled = button_pool.take_back())
    {
        button = dynamic_cast<ImageButtonGamePadButton*>(pooled);
        if (button == nullptr)
            delete pooled;
    }
    if (button == nullptr)
    {
        button = new ImageButtonGamePadButton();
        button->set_scale(1.0f);
    }
    button->bind_button(pad_button, false);
    button->name = action;
    button->set_label(translated(action), ui_font_name(), ui_font_size(), GENERAL_PROPERTY_WHITE, 1.0f,
                      TEXT_ALIGN_LEFT);
    button->set_highlighted(false);
    button->set_button_depth(depth - BUTTON_IN_FRONT);
    return button;
}

void GeneralMenu_Properties_Label::add_action_buttons(Orvane::Vector2<float>* cursor, const std::string& actions,
                                                      float gap, float* max_right)
{
    action_buttons.clear();
    const float left = cursor->x;
    const float panel_right = position.x + get_width();
    cursor->y = position.y + get_height();
    float x = left;
    float column = FIRST_COLUMN_WIDTH;
    ImageButton* last = nullptr;
    const std::vector<std::string> tokens = split_actions(actions);
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        ImageButton* button = add_action_button(tokens[i]);
        // A suppressed action still takes its place in the rows.
        if (button == nullptr)
            continue;
        if (i == 0)
        {
            x += button->origin.x;
            // The last row stands on the bottom edge and the rows above it go up from there, so that a third
            // action's row below the first still lies inside the panel.
            const float rows_above = static_cast<float>((tokens.size() + 1) / 2 - 1);
            cursor->y -= button->get_height() + rows_above * (button->get_height() + gap);
        }
        else if (i % 2 == 0)
        {
            cursor->y += button->get_height() + gap;
            x = left + button->origin.x;
        }
        button->set_button_position(Orvane::Vector2<float>(x, cursor->y));
        buttons.push_back(button);
        Orvane::Font* label = button->get_label();
        const float label_width = label != nullptr ? label->get_width() : 0.0f;
        column = std::max(column, button->get_width() + label_width);
        if (label != nullptr)
        {
            // The label ends LABEL_RIGHT_GAP inside the panel, however long the translation.
            const float room = panel_right - LABEL_RIGHT_GAP - label->position.x;
            if (room > 0.0f)
                button->wrap_label(room);
        }
        x += column + gap;
        last = button;
    }
    if (last == nullptr)
        return;
    *max_right = std::max(*max_right, x - gap - position.x);
    cursor->y += last->get_height();
}
} // namespace Murkhollow
