/*
 * Shows the hero's status effects as a column of icons that darken as their turns run out, and on
 * the game pad turns them into a scrollable column of description panels. Buttons are recycled: a
 * removed effect only frees its button, and a later effect takes it over. Adding, removing,
 * browsing, scrolling and resizing all end in layout(), which sorts the free buttons to the back,
 * sets how many are shown and places them. Drawing and pointer handling walk that front part of
 * the list, so they depend on layout() having run after a change.
 */
#include "game/gui/ActiveEffectsPool.h"

#include "engine/core/AnimationManager.h"
#include "engine/input/GamePad.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/Gui_Alerts.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/Properties_Label.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"

#include <algorithm>

// Sections: icons; construction; effects and counts; layout; browsing; input and placement; drawing.

namespace Murkhollow
{
namespace
{
// From the screen's bottom-left corner, in the game-pad layout.
constexpr float PAD_LEFT = 40.0f;
constexpr float PAD_ABOVE_BOTTOM = 50.0f;
// What must stay on the screen of the row's first icon.
constexpr float KEEP_ON_SCREEN = 40.0f;
// The pop-up stands this far right of the icon and this far below the icon's top.
constexpr float POPUP_GAP_X = 10.0f;
constexpr float POPUP_DROP = 10.0f;

// Without a profile the pool behaves as in mouse mode.
bool gamepad_mode()
{
    return Profile::instance != nullptr && Profile::instance->gamepad_mode;
}

StatusEffect* find_effect(const std::string& effect_name)
{
    return Database::instance != nullptr ? Database::instance->find_status_effect(effect_name) : nullptr;
}
} // namespace

ActiveEffectsPool* ActiveEffectsPool::instance = nullptr;

ActiveEffectsPool::ButtonEffect::ButtonEffect()
{
    remaining_count = true;
    show_count = true;
    // The panel is made only if the game pad is in use when the button is created; recycling a
    // button later does not add one.
    if (gamepad_mode())
        description = new GeneralMenu_Properties_Label(Orvane::Vector2<float>(PANEL_WIDTH, PANEL_HEIGHT), depth);
}

ActiveEffectsPool::ButtonEffect::~ButtonEffect()
{
    delete description;
}

void ActiveEffectsPool::ButtonEffect::draw()
{
    // A free button keeps its last picture and effect, so it has to be skipped here or a removed
    // effect would still be drawn.
    if (free)
        return;
    if (shows_description())
        description->draw();
    else
        SpriteProgressIndicator::draw();
}

// The three size methods and the bounds switch to the panel together with the drawing, so layout()
// can measure a button without asking which form it has.
Orvane::Vector2<float> ActiveEffectsPool::ButtonEffect::get_scaled_size() const
{
    return shows_description() ? description->get_scaled_size() : SpriteProgressIndicator::get_scaled_size();
}

float ActiveEffectsPool::ButtonEffect::get_width() const
{
    return shows_description() ? description->get_width() : SpriteProgressIndicator::get_width();
}

float ActiveEffectsPool::ButtonEffect::get_height() const
{
    return shows_description() ? description->get_height() : SpriteProgressIndicator::get_height();
}

Orvane::Rectangle<float> ActiveEffectsPool::ButtonEffect::get_bounds() const
{
    return shows_description() ? description->get_bounds() : SpriteProgressIndicator::get_bounds();
}

ActiveEffectsPool::ActiveEffectsPool(const Orvane::Vector2<float>& at, Layout column)
    : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f)), column_layout(column)
{
    fixed_depth = true;
    position = at;
    instance = this;
    if (ConfigManager::compact_interface())
    {
        spacing = COMPACT_SPACING;
        icon_size = COMPACT_ICON_SIZE;
    }
    if (gamepad_mode())
    {
        pad_glyph = new ImageButtonGamePadButton();
        // The glyph takes the button bound to the show-effects command, so it follows the player's
        // own key bindings.
        pad_glyph->bind_button(gamepad_button_for_command(GamepadAction_ShowStatusEffects), false);
    }
    // The list is still empty here, so this only settles the counts: nothing shown, and a length
    // of one spacing.
    layout();
}

ActiveEffectsPool::~ActiveEffectsPool()
{
    if (pad_glyph != nullptr)
        pad_glyph->release();
    pad_glyph = nullptr;
    // Free buttons stay in the same list, so this deletes them along with the ones in use.
    for (ButtonEffect* button : buttons)
        delete button;
    buttons.clear();
    if (instance == this)
        instance = nullptr;
}

void ActiveEffectsPool::update_durations()
{
    const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
    if (hero == nullptr)
        return;
    for (ButtonEffect* button : buttons)
    {
        if (button->effect == nullptr)
            continue;
        const int turns = hero->status_effect_turns_left(button->effect);
        // A negative count has no end to count towards, so the value rests at the minimum and
        // nothing is darkened.
        if (turns < 0)
        {
            button->value = button->min;
            button->on_changed();
            continue;
        }
        // An effect renewed for longer than before gets a new range: going from 5 to 8 turns sets
        // it to 0 to 8, and the icon starts undarkened again. A shorter renewal keeps the old
        // range.
        if (turns > button->largest_turns)
        {
            button->min = 0.0f;
            button->largest_turns = turns;
            button->max = static_cast<float>(turns);
        }
        const float range = button->max - button->min;
        // An effect first seen at 0 turns has no range to darken.
        const float spent = button->max > 0.0f ? 1.0f - static_cast<float>(turns) / button->max : 0.0f;
        // With a range of 10 and 4 turns left, spent is 1 - 4 / 10 = 0.6 and the value becomes 6.
        // The inner max keeps the upper bound from falling below the lower one, for which
        // std::clamp is undefined.
        button->value = std::clamp(spent * range + button->min, button->min, std::max(button->min, button->max));
        button->on_changed();
    }
}

void ActiveEffectsPool::add_effect(const std::string& effect_name)
{
    StatusEffect* definition = find_effect(effect_name);
    // Unknown effects and those that show no icon leave the row untouched.
    if (definition == nullptr || !definition->show_icon)
        return;
    ButtonEffect* button = nullptr;
    // An effect already in the row keeps its button, so adding it again restarts its count instead
    // of showing it twice.
    for (ButtonEffect* candidate : buttons)
    {
        if (!candidate->free && candidate->effect == definition)
        {
            button = candidate;
            break;
        }
    }
    // Otherwise the first free button is taken over; the loop condition ends the search as soon as
    // one is found. A new button is made only when none is free.
    for (size_t i = 0; button == nullptr && i < buttons.size(); ++i)
    {
        if (buttons[i]->free)
            button = buttons[i];
    }
    if (button == nullptr)
    {
        button = new ButtonEffect();
        button->depth = depth;
        buttons.push_back(button);
    }
    button->position = position;
    button->name = effect_name;
    button->effect = definition;

    const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
    const int turns = hero != nullptr ? hero->status_effect_turns_left(definition) : 0;
    button->min = 0.0f;
    // A permanent effect has a negative count, which is raised to 0 so that the range never turns
    // upside down.
    button->max = static_cast<float>(std::max(0, turns));
    button->value = button->max;
    button->on_changed();
    // A permanent effect darkens nothing; so does one with no turns to count, which has no range to darken.
    const float spent = turns < 0 || button->max <= 0.0f ? 0.0f : 1.0f - static_cast<float>(turns) / button->max;
    button->value = std::clamp((button->max - button->min) * spent + button->min, button->min, button->max);
    button->on_changed();
    // Stored as it came, negative included, so that any later count of 0 or more exceeds it and
    // sets the range in update_durations().
    button->largest_turns = turns;

    // Back to icon form before anything is measured below, since a recycled button could otherwise
    // report its panel's size.
    button->description_mode = false;
    button->set_sprite(definition->get_sheet(), definition->get_image());
    // Half the picture's own size, taken before the resize: the origin is counted in the picture's pixels and grows
    // with the drawn size, so the icon stands centred on its position at any icon size. Half the resized icon would
    // put its bottom-right corner there (half the icon under the minimap, or off the screen's left edge).
    const Orvane::Vector2<float> picture = button->get_scaled_size();
    button->origin = Orvane::Vector2<float>(picture.x / 2.0f, picture.y / 2.0f);
    button->depth = depth;
    button->set_size(icon_size, icon_size);
    if (ConfigManager::compact_interface())
        button->show_count = false;
    button->free = false;
    update_durations();
    // Adding an effect closes the browsing view; the layout that follows places plain icons again.
    browsing = false;
    layout();
}

void ActiveEffectsPool::add_effects_of(LiveObject* creature)
{
    if (creature == nullptr)
        return;
    // Copied: adding may not change the creature's list, but the row must not depend on that.
    std::vector<std::string> names;
    for (const StatusEffectsStack* stack : creature->status_effects)
        names.push_back(stack->name);
    for (const std::string& effect_name : names)
        add_effect(effect_name);
}

void ActiveEffectsPool::remove_effect(StatusEffect* definition)
{
    // One match is enough, since add_effect() gives an effect no second button while the first is
    // in use. The button is not deleted: it waits in the list to be taken over.
    for (ButtonEffect* button : buttons)
    {
        if (!button->free && button->effect == definition)
        {
            button->free = true;
            button->description_mode = false;
            break;
        }
    }
    browsing = false;
    layout();
}

void ActiveEffectsPool::layout()
{
    // Moves the free buttons behind the used ones and keeps the used ones in their order: A, free,
    // B becomes A, B, free. The first shown entries are therefore all in use.
    std::stable_partition(buttons.begin(), buttons.end(), [](const ButtonEffect* button) { return !button->free; });
    const auto active =
        std::count_if(buttons.begin(), buttons.end(), [](const ButtonEffect* button) { return !button->free; });
    shown = std::min(max_shown, static_cast<std::int32_t>(active));
    // Along the column: down in the hanging layout, up in the browsing one. The scroll offset, 0 or negative,
    // brings the far end of either onto the screen.
    const float along = column_layout == Layout_Browsing ? -1.0f : 1.0f;
    Orvane::Vector2<float> cursor = position;
    if (browsing)
        cursor += Orvane::Vector2<float>(BROWSE_SHIFT_X, along * scroll_offset);
    total_length = 0.0f;
    for (std::int32_t i = 0; i < shown; ++i)
    {
        ButtonEffect* button = buttons[static_cast<size_t>(i)];
        button->depth = depth;
        button->position = cursor;
        // The overlay is the icon's, measured before the button may stand for its panel: a panel-sized overlay
        // would darken far beyond the icon once browsing ends.
        button->description_mode = false;
        button->overlay_size = button->get_scaled_size();
        button->on_changed();
        if (browsing)
        {
            StatusEffect* definition = find_effect(button->name);
            // The cursor does not advance for an effect that is not found, so the next button
            // takes its place and no gap is left.
            if (definition == nullptr)
                continue;
            button->description_mode = true;
            if (GeneralMenu_Properties_Label* panel = button->get_description())
            {
                // The rows are filled in twice because the panel's height is known only once it
                // has content. The first call gives the height, the position is raised by it less
                // PANEL_RAISE_KEEP, and the second call puts the rows at the final position.
                panel->add_status_effect_rows(definition, button->position);
                panel->set_depth(depth);
                button->position.y -= button->get_height() - PANEL_RAISE_KEEP;
                panel->add_status_effect_rows(definition, button->position);
            }
        }
        // The height is the panel's while browsing and the icon's otherwise. Heights of 30 and 50
        // with a spacing of 4 move the cursor by 34 and then 54, a length of 88 before the closing
        // spacing.
        const float step = button->get_height() + spacing;
        cursor.y += along * step;
        total_length += step;
    }
    // Above the column's top icon: the first one hanging, the last one shown standing.
    const std::int32_t top = column_layout == Layout_Browsing ? shown - 1 : 0;
    // With no effects in the browsing layout top is -1, which the first test catches before it is
    // used as an index.
    if (top >= 0 && top < shown && pad_glyph != nullptr)
    {
        const ButtonEffect* button = buttons[static_cast<size_t>(top)];
        pad_glyph->set_button_position(button->position -
                                       Orvane::Vector2<float>(0.0f, button->get_height() - pad_glyph->origin.y));
    }
    total_length += spacing;
}

void ActiveEffectsPool::begin_browse()
{
    // Relies on the count from the last layout. With nothing to browse the player gets an alert
    // instead, and the view stays closed.
    if (shown >= 1)
    {
        browsing = true;
        // Each browse starts at the near end of the column, wherever the last one was left.
        scroll_offset = 0.0f;
        layout();
        return;
    }
    browsing = false;
    if (Gui_Alerts::instance != nullptr)
        Gui_Alerts::instance->show_alert(translated(TEXT_NO_EFFECTS), Alert_Info);
}

void ActiveEffectsPool::end_browse()
{
    // Cleared before layout(), which is what turns the panels back into icons.
    browsing = false;
    scroll_offset = 0.0f;
    layout();
}

bool ActiveEffectsPool::on_pad_update(Orvane::GamePad* pad)
{
    // The result tells the caller whether browsing is on, even when there is no pad to read.
    if (!browsing || pad == nullptr)
        return browsing;
    const float elapsed =
        Orvane::AnimationManager::instance != nullptr ? Orvane::AnimationManager::instance->elapsed_ms : 0.0f;
    // Scaled by the elapsed time, so the speed does not depend on the frame rate. Without an
    // animation manager the step is 0 and the column stands still.
    const float step = elapsed * SCROLL_SPEED;
    const float dead_zone = pad->stick_threshold;
    if (pad->is_button_down(Orvane::PadButton_DPadLeft) || pad->left_stick.x < -dead_zone)
    {
        // Left brings the offset back up towards 0 and stops there, at the near end. It is tested
        // first, so it wins if both directions are held.
        scroll_offset = std::min(scroll_offset + step, 0.0f);
        layout();
    }
    else if (pad->is_button_down(Orvane::PadButton_DPadRight) || pad->left_stick.x > dead_zone)
    {
        Orvane::Rectangle<float> screen;
        visible_screen_rectangle(&screen, 1.0f);
        // A column 900 long on a screen 720 high can be scrolled down to an offset of -180, where
        // its far end comes into view. A column that fits does not scroll this way at all.
        if (total_length > screen.height)
            scroll_offset = std::max(scroll_offset - step, -(total_length - screen.height));
        layout();
    }
    return browsing;
}

bool ActiveEffectsPool::contains(const Orvane::Vector2<float>& point) const
{
    return contains(point.x, point.y);
}

bool ActiveEffectsPool::contains(float x, float y) const
{
    return std::any_of(buttons.begin(), buttons.end(),
                       [x, y](const ButtonEffect* button) { return !button->free && button->contains(x, y); });
}

void ActiveEffectsPool::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    (void)delta;
    for (std::int32_t i = 0; i < shown && static_cast<size_t>(i) < buttons.size(); ++i)
    {
        ButtonEffect* button = buttons[static_cast<size_t>(i)];
        if (button->free || !button->contains(at))
            continue;
        // The pop-up gets the effect itself rather than its name, so no lookup is needed. The
        // first icon under the pointer ends the search, whether or not there is a label to fill.
        if (Properties_Label::instance != nullptr)
            Properties_Label::instance->add_status_effect_rows(
                button->effect, button->position + Orvane::Vector2<float>(button->get_width() + POPUP_GAP_X,
                                                                          POPUP_DROP - button->get_height()));
        return;
    }
}

// Presses, releases and moves of the menu do nothing here; among the pointer events the pool
// answers only to the pointer passing over an icon.
void ActiveEffectsPool::on_mouse_down(const Orvane::Vector2<float>& at)
{
    (void)at;
}

void ActiveEffectsPool::on_mouse_up(const Orvane::Vector2<float>& at)
{
    (void)at;
}

void ActiveEffectsPool::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
}

void ActiveEffectsPool::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    // On the game pad the place is fixed to the corner, so it is worked out afresh; with the mouse
    // the current place is kept and only pulled back onto the screen.
    if (gamepad_mode())
        position = Orvane::Vector2<float>(screen.x + PAD_LEFT, screen.y + screen.height - PAD_ABOVE_BOTTOM);
    position.x = std::min(position.x, screen.x + screen.width - KEEP_ON_SCREEN);
    // The top edge is applied last, so it wins on a screen too low to satisfy both limits. On a
    // screen 720 high starting at 0, y ends between 0 and 680.
    position.y = std::max(std::min(position.y, screen.y + screen.height - KEEP_ON_SCREEN), screen.y);
    layout();
    // A resize ends browsing, because the scroll offset was limited by the old screen height; the
    // layout after it returns the buttons to icons.
    browsing = false;
    scroll_offset = 0.0f;
    layout();
}

void ActiveEffectsPool::draw()
{
    for (std::int32_t i = 0; i < shown && static_cast<size_t>(i) < buttons.size(); ++i)
    {
        ButtonEffect* button = buttons[static_cast<size_t>(i)];
        // Passed on at each drawing, so a depth changed since the last layout still reaches the
        // icons.
        button->depth = depth;
        button->draw();
        // Free buttons sit behind the used ones, so nothing after the first free one needs
        // drawing.
        if (button->free)
            break;
    }
    // The glyph invites the player to open the descriptions, so it goes away while they are open
    // or when there are none.
    if (pad_glyph != nullptr && shown > 0 && !browsing)
        pad_glyph->draw();
}
} // namespace Murkhollow
