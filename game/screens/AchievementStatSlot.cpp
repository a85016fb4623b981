/*
 * Shows one achievement as a row. set_achievement() derives the locked state from the counter,
 * then picks the picture, name colour and bar; layout() places the parts from the slot's position
 * and runs again whenever the slot moves. The bar's and counts' own visibility flags decide
 * whether draw() shows them.
 */
#include "game/screens/AchievementStatSlot.h"
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "game/data/UiFonts.h"
#include "game/gui/GenericProgress_Bar.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
const Orvane::Color AchievementStatSlot::LOCKED_NAME_COLOUR(117, 113, 113, 255);

namespace
{
const Orvane::Color NAME_COLOUR(255, 255, 255, 255);
const Orvane::Color COUNTS_COLOUR(255, 151, 2, 255);
const Orvane::Vector2<float> BAR_SIZE(128.0f, 11.0f);
constexpr float NAME_WRAP_MARGIN = 50.0f;
constexpr float ICON_LEFT = -10.0f;
constexpr float NAME_AFTER_ICON = 10.0f;
constexpr float BAR_BELOW_NAME = 20.0f;
constexpr float COUNTS_AFTER_BAR = 7.0f;
constexpr float FILL_IN_FRONT = 0.0000001f;

// Rounds up to whole pixels, also below zero: -10.5 becomes -10.
Orvane::Vector2<float> ceil_pixels(const Orvane::Vector2<float>& at)
{
    return Orvane::Vector2<float>(std::ceil(at.x), std::ceil(at.y));
}
} // namespace

AchievementStatSlot::AchievementStatSlot()
{
    icon = new Orvane::Sprite();
    name = new Orvane::Font(ui_font_name(), ui_font_size());
    name->color = NAME_COLOUR;
    progress_text = new Orvane::Font(ui_font_name(), ui_font_size());
    progress_text->color = COUNTS_COLOUR;
    progress_bar = new GenericProgress_Bar(BAR_SIZE, "game_menus", "enemy_behind_bar", "enemy_life_bar");
}

AchievementStatSlot::~AchievementStatSlot()
{
    icon->release();
    name->release();
    progress_text->release();
    progress_bar->release();
}

void AchievementStatSlot::set_achievement(int id, const std::string& achievement_name)
{
    // Without Achievements the zero counter has target 0, which gives a locked row with no bar.
    const Achievements::Counter counter =
        Achievements::instance != nullptr ? Achievements::instance->get_counter(id) : Achievements::Counter{};
    set_achievement(id, achievement_name, counter);
}

void AchievementStatSlot::set_achievement(int id, const std::string& achievement_name,
                                          const Achievements::Counter& counter)
{
    // A counter of 10/10 unlocks; 3/10 stays locked and shows "(3/10)"; 0/1 stays locked without a
    // bar, as there is no partial progress to show.
    unlocked = counter.current >= counter.target && counter.target > 0;
    icon->set_sprite("achievements", Orvane::format_string("achiev_%i_%s", id, unlocked ? "on" : "off"));
    // The row is laid out from the icon's top-left corner; the atlas centres the pictures for the pop-up.
    icon->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    name->set_text(achievement_name);
    name->refresh_layout();
    // Wrapping uses the slot's current width, so the slot must have its size before the
    // achievement is set.
    name->wrap_to_width(get_width() - NAME_WRAP_MARGIN);
    name->color = unlocked ? NAME_COLOUR : LOCKED_NAME_COLOUR;
    layout();
    // The first draw places everything again.
    icon->position = name->position = position = Orvane::Vector2<float>(0.0f, 0.0f);
    // Unlike position on purpose, so that the slot counts as moved and on_moved() lays the row
    // out.
    last_position = Orvane::Vector2<float>(-1.0f, -1.0f);

    const float target = static_cast<float>(counter.target);
    progress_bar->min = 0.0f;
    progress_bar->max = target;
    if (!unlocked && counter.target > 1)
    {
        // Here current is below target, so only the lower bound can act: a negative count gives an
        // empty bar, while the text prints the count as it is.
        progress_bar->value = std::clamp(static_cast<float>(counter.current), 0.0f, target);
        progress_text->set_text(
            Orvane::format_string("(%.0f/%.0f)", static_cast<double>(counter.current), static_cast<double>(target)));
        progress_text->refresh_layout();
        progress_bar->set_visible(true);
        progress_text->set_visible(true);
    }
    else
    {
        progress_bar->set_visible(false);
        progress_text->set_visible(false);
    }
    // Called after min, max and value are all set, for a hidden bar too.
    progress_bar->on_changed();
}

void AchievementStatSlot::layout()
{
    // Each part is placed from the ones before it, so the order matters. With the slot at (100,
    // 40) and an icon of 32 by 32, the icon goes to (90, 40) and beside_icon is (132, 56); a line
    // height of 20 puts the name at (132, 66), and the bar goes to (132, 76).
    icon->position = ceil_pixels(position + Orvane::Vector2<float>(ICON_LEFT, 0.0f));
    const Orvane::Vector2<float> beside_icon =
        icon->position + Orvane::Vector2<float>(icon->get_width() + NAME_AFTER_ICON, icon->get_height() / 2.0f);
    // A text stands on its y: half a line lower, the name's first line is centred on the icon.
    name->position = ceil_pixels(beside_icon + Orvane::Vector2<float>(0.0f, name->get_line_height() / 2.0f));
    progress_bar->position = ceil_pixels(beside_icon + Orvane::Vector2<float>(0.0f, BAR_BELOW_NAME));
    progress_text->position =
        ceil_pixels(progress_bar->position + Orvane::Vector2<float>(progress_bar->get_width() + COUNTS_AFTER_BAR,
                                                                    progress_text->get_height() / 2.0f + 1.0f));
}

void AchievementStatSlot::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    layout();
}

void AchievementStatSlot::draw()
{
    // The base class draws first, so that a move it notices has placed the parts before they are
    // drawn.
    GuiElement::draw();
    name->draw();
    icon->draw();
    if (progress_bar->is_visible())
        progress_bar->draw();
    if (progress_text->is_visible())
        progress_text->draw();
}

void AchievementStatSlot::set_parts_depth(float value)
{
    // The parts share one depth; only the fill must differ, or it would tie with the bar's
    // background. The offset is tiny: it survives float rounding at depths up to 2 but is lost
    // above that.
    icon->depth = name->depth = progress_text->depth = progress_bar->depth = value;
    if (Orvane::Sprite* fill = progress_bar->get_foreground())
        fill->depth = value - FILL_IN_FRONT;
}
} // namespace Murkhollow
