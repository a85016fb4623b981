/*
 * Builds, lays out and draws one ability's row. set_ability fills the icon and texts, then layout
 * places them in a chain, most parts from the one before, and derives the row's size from their
 * heights; on_moved runs the same layout again. refresh_cooldown asks the current hero for the
 * turns left and shows or hides the number and shade. The number's visibility doubles as the row's
 * cooling-down state, which is_cooling_down and set_depth read. The mana cost and effect lines
 * come from free functions that need only an ability, not a row.
 */
#include "game/gui/AbilitySlot.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/Font.h"
#include "engine/input/PadButton.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"
#include "game/rules/StatModifier.h"
#include "game/rules/StatusEffect.h"

#include <algorithm>
#include <cmath>

// Sections: helpers; construction; the ability's texts; layout; selection, depth and cooldown; drawing.

namespace Murkhollow
{
namespace
{
const Orvane::Color NAME_COLOUR(160, 188, 200, 255);
const Orvane::Color DESCRIPTION_COLOUR(255, 255, 255, 255);
const Orvane::Color EFFECTS_COLOUR(0, 255, 0, 255);
const Orvane::Color COOLDOWN_COLOUR(255, 151, 2, 255);
const Orvane::Color BACKGROUND_COLOUR(66, 66, 66, 255);
const Orvane::Color SHADE_COLOUR(0, 0, 0, 200);
const Orvane::Color PAD_SELECTED_COLOUR(89, 89, 44, 255);
const Orvane::Color GLYPH_LABEL_COLOUR(255, 255, 255, 255);
constexpr float COOLDOWN_NUMBER_SCALE = 2.0f;
constexpr float PAD_INDENT = 5.0f;

// Smaller depths are nearer the viewer, so these steps put the shade over the icon and texts and
// the turns left over the shade.
constexpr float TEXT_IN_FRONT = 0.000001f;
constexpr float SHADE_IN_FRONT = 0.000002f;
constexpr float NUMBER_IN_FRONT = 0.000003f;

constexpr float ICON_INSET = 10.0f;
constexpr float NAME_GAP = 10.0f;
constexpr float NAME_RAISE = 5.0f;
constexpr float NAME_WRAP_MARGIN = 75.0f;
constexpr float TEXT_WRAP_MARGIN = 30.0f;
constexpr float DESCRIPTION_INSET = 3.0f;
constexpr float DESCRIPTION_GAP = 30.0f;
constexpr float EFFECTS_GAP = 10.0f;
constexpr float DETAILED_EXTRA_HEIGHT = 100.0f;
constexpr float COMPACT_EXTRA_HEIGHT = 5.0f;
constexpr float ROW_MARGIN = 10.0f;
constexpr float GLYPH_DROP = 5.0f;

Orvane::Font* make_text(const Orvane::Color& colour)
{
    // Font and size are fixed when the text is created; a later change of language does not reach
    // texts that already exist here. The caller owns the result.
    auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
    text->color = colour;
    return text;
}

Orvane::Sprite* make_white_sprite(const Orvane::Color& colour)
{
    auto* sprite = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        sprite->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    // With the origin at the top-left corner, position and size describe the rectangle directly;
    // the colour tints the white texture.
    sprite->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    sprite->color = colour;
    return sprite;
}

// Halves go to the even neighbour, as the current rounding mode does by default.
Orvane::Vector2<float> round_to_pixels(const Orvane::Vector2<float>& at)
{
    return Orvane::Vector2<float>(std::nearbyint(at.x), std::nearbyint(at.y));
}

Orvane::Vector2<float> round_up(const Orvane::Vector2<float>& at)
{
    return Orvane::Vector2<float>(std::ceil(at.x), std::ceil(at.y));
}

float centre_y(const Orvane::Rectangle<float>& bounds)
{
    return bounds.y + bounds.height / 2.0f;
}

// Whole percent of a chance. A content file may hold any float: the shown chance stays within 0 to 100 %, so it
// never reaches a conversion the int range cannot hold.
int whole_percent(float chance)
{
    // Written as a negated test so that NaN also gives 0 instead of reaching the cast. Fractions
    // of a percent are cut off: 0.255 gives 25, and 1.5 gives 100.
    if (!(chance > 0.0f))
        return 0;
    return static_cast<int>(std::min(chance, 1.0f) * 100.0f);
}

std::string status_effect_line(const StatusEffectRef& cast)
{
    const std::string label = cast.effect != nullptr ? cast.effect->get_label() : "";
    const std::string side = translated(cast.on_target ? "(Target)" : "(Self)");
    // Only a chance of exactly 1 is left out: 0.25 adds "(25%)", and 1.5 still adds "(100%)".
    const std::string chance = cast.chance != 1.0f ? Orvane::format_string(" (%i%%)", whole_percent(cast.chance)) : "";
    return Orvane::format_string("> %s %s%s", label.c_str(), side.c_str(), chance.c_str());
}

// Empty for an operation of a kind without a line.
std::string operation_line(const StatusOperation& operation)
{
    const std::string stat = stat_display_name(operation.stat);
    const float a = operation.amount;
    if (operation.kind == Modifier_Multiply)
    {
        // A multiplier of 0.8 reads "- 80.0%" and one of 1.25 "+ 25.0%"; 0 takes everything away.
        const float shown = a == 0.0f ? 100.0f : (a >= 1.0f ? a * 100.0f - 100.0f : a * 100.0f);
        return Orvane::format_string("> %s %.1f%% %s", a >= 1.0f ? "+" : "-", static_cast<double>(shown), stat.c_str());
    }
    // The sign is written apart from the amount, hence the absolute value: -3 reads "- 3.0" and 0
    // reads "+ 0.0".
    if (operation.kind == Modifier_Add)
        return Orvane::format_string("> %s %.1f %s", a >= 0.0f ? "+" : "-", static_cast<double>(std::fabs(a)),
                                     stat.c_str());
    return "";
}
} // namespace

int ability_mana_cost(const Ability& ability)
{
    if (ability.kind != AbilityKind_Attack && ability.kind != AbilityKind_Spell)
        return 0;
    // The kind alone does not prove the type: an ability that is not a Castable costs 0 here as
    // well.
    const auto* castable = dynamic_cast<const Castable*>(&ability);
    return castable != nullptr ? castable->mana_cost : 0;
}

std::string ability_effect_lines(const Ability& ability)
{
    std::string text;
    // The break goes before each line except the first, so the text never ends in one, and an
    // operation without a line leaves no blank row.
    const auto add_line = [&text](const std::string& line)
    {
        if (line.empty())
            return;
        if (!text.empty())
            text += "\n";
        text += line;
    };
    for (const StatusEffectRef& cast : ability.status_effects)
        add_line(status_effect_line(cast));
    for (const StatusOperation* operation : ability.start_operations)
    {
        if (operation != nullptr && !operation->affects_current)
            add_line(operation_line(*operation));
    }
    return text;
}

AbilitySlot::AbilitySlot(float row_width, bool gamepad)
{
    size.x = row_width;
    scale.x = 1.0f;
    name_text = make_text(NAME_COLOUR);
    description_text = make_text(DESCRIPTION_COLOUR);
    effects_text = make_text(EFFECTS_COLOUR);
    cooldown_number = make_text(DESCRIPTION_COLOUR);
    cooldown_number->set_alignment(Orvane::TextAlignment_Center);
    cooldown_number->set_scale(COOLDOWN_NUMBER_SCALE);
    cooldown_number->set_text("0");
    // Hidden means not cooling down, so a new row starts as ready until refresh_cooldown says
    // otherwise.
    cooldown_number->set_visible(false);
    icon = new Orvane::Sprite();
    background = make_white_sprite(BACKGROUND_COLOUR);
    background->set_width(row_width);
    cooldown_shade = make_white_sprite(SHADE_COLOUR);
    cooldown_shade->set_width(row_width);
    cooldown_shade->set_visible(false);
    cooldown_line = make_text(COOLDOWN_COLOUR);
    cooldown_line->set_alignment(Orvane::TextAlignment_Left);
    cooldown_line->set_scale(1.0f);
    mana_line = make_text(COOLDOWN_COLOUR);
    mana_line->set_alignment(Orvane::TextAlignment_Left);
    mana_line->set_visible(false);
    // Needs the background to exist, since selecting works by changing its colour.
    set_selected(false);
    if (gamepad)
    {
        choose_glyph = new ImageButtonGamePadButton();
        choose_glyph->bind_button(Orvane::PadButton_A, false);
        choose_glyph->set_label(translated("CHOOSE"), ui_font_name(), ui_font_size(), GLYPH_LABEL_COLOUR, 1.0f,
                                Orvane::TextAlignment_Right);
        // Game-pad rows replace the default selection colour and indent the background by 5
        // instead of 15.
        selected_colour = PAD_SELECTED_COLOUR;
        indent = Orvane::Vector2<float>(PAD_INDENT, 0.0f);
    }
}

AbilitySlot::~AbilitySlot()
{
    // The glyph is given up through its own release call, not deleted like the other parts.
    if (choose_glyph != nullptr)
        choose_glyph->release();
    choose_glyph = nullptr;
    delete mana_line;
    delete cooldown_line;
    delete cooldown_shade;
    delete background;
    delete icon;
    delete cooldown_number;
    delete effects_text;
    delete description_text;
    delete name_text;
}

void AbilitySlot::set_ability(Ability* value)
{
    // A null ability leaves the former icon and texts in place, but the mana line is still hidden,
    // the pointer cleared and the row laid out again.
    if (value != nullptr)
    {
        icon->set_sprite(value->get_sheet(), value->get_image());
        icon->set_scale(ICON_SCALE);
        icon->origin = Orvane::Vector2<float>(0.0f, 0.0f);
        name_text->set_text(value->get_label());
        name_text->wrap_to_width(background->get_width() - NAME_WRAP_MARGIN);
        cooldown_line->set_text(Orvane::format_string("> %s: %i", translated("cooldown").c_str(), value->cooldown));
    }
    // Hidden first, so that a row changed from a costly ability to a free one does not keep the
    // old cost.
    mana_line->set_visible(false);
    background->set_width(get_width());
    cooldown_shade->set_width(get_width());
    if (value != nullptr)
    {
        const int mana_cost = ability_mana_cost(*value);
        if (mana_cost > 0)
        {
            mana_line->set_text(Orvane::format_string("> %s: %i", translated("Mana cost").c_str(), mana_cost));
            mana_line->set_visible(true);
        }
    }
    ability = value;
    background->depth = depth;
    if (value != nullptr)
    {
        effects_text->set_text(ability_effect_lines(*value));
        description_text->set_text(value->get_description());
        // Wrapping changes the heights of the texts, which layout adds up, so it has to come
        // before that call.
        description_text->wrap_to_width(background->get_width() - TEXT_WRAP_MARGIN);
        effects_text->wrap_to_width(background->get_width() - TEXT_WRAP_MARGIN);
    }
    layout();
}

void AbilitySlot::layout()
{
    const Orvane::Vector2<float> p = position;
    background->position = p + indent;
    icon->position = background->position + Orvane::Vector2<float>(ICON_INSET, ICON_INSET);
    name_text->position = icon->position + Orvane::Vector2<float>(icon->get_width() + NAME_GAP, 0.0f);
    // The name is first put at the icon's top so that its bounds can be measured there, then moved
    // by the difference of the centres less the raise. With the icon's centre at 42 and the name's
    // at 30 it moves down by 7.
    name_text->position.y += centre_y(icon->get_bounds()) - centre_y(name_text->get_bounds()) - NAME_RAISE;
    name_text->position = round_to_pixels(name_text->position);
    if (choose_glyph != nullptr)
        choose_glyph->set_button_position(Orvane::Vector2<float>(p.x + get_width() - choose_glyph->origin.x,
                                                                 p.y + choose_glyph->origin.y + GLYPH_DROP));
    // Rounded only after the name has been derived from the exact place, but before the
    // description, which starts from the rounded one.
    icon->position = round_to_pixels(icon->position);

    description_text->position =
        round_up(icon->position + Orvane::Vector2<float>(DESCRIPTION_INSET, icon->get_height() + DESCRIPTION_GAP));
    effects_text->position = round_up(description_text->position +
                                      Orvane::Vector2<float>(0.0f, description_text->get_height() + EFFECTS_GAP));
    // The lines stack by measured height, so a longer description or more effect lines push the
    // cooldown and mana lines down.
    cooldown_line->position = effects_text->position + Orvane::Vector2<float>(0.0f, effects_text->get_height());
    mana_line->position = cooldown_line->position + Orvane::Vector2<float>(0.0f, cooldown_line->get_height());

    float h = 0.0f;
    if (detailed)
    {
        // Description 40, cooldown 15 and effects 30 give 185 with the fixed 100; a visible mana
        // line of 15 makes it 200. A hidden one must not count, or the row would end in a gap.
        h = description_text->get_height() + cooldown_line->get_height() + effects_text->get_height() +
            DETAILED_EXTRA_HEIGHT;
        if (mana_line->is_visible())
            h += mana_line->get_height();
    }
    else
    {
        // Counts from the row's top to the icon's bottom plus 5: an icon 64 high placed 10 down
        // gives 79.
        h = icon->get_height() + (icon->position.y - p.y) + COMPACT_EXTRA_HEIGHT;
    }
    background->set_size(background->get_width(), h);
    // The row is 10 taller than its background, which leaves a gap below it when rows are stacked
    // by size.
    size = Orvane::Vector2<float>(background->get_width(), h + ROW_MARGIN);
    scale = Orvane::Vector2<float>(1.0f, 1.0f);

    // Taken after the icon has its final, rounded place, so the number sits on the centre of what
    // is drawn.
    const Orvane::Rectangle<float> icon_bounds = icon->get_bounds();
    cooldown_number->position =
        Orvane::Vector2<float>(icon_bounds.x + icon_bounds.width / 2.0f, icon_bounds.y + icon_bounds.height / 2.0f);
    cooldown_shade->position = background->position;
    // Follows the background's final size, so the shade covers the row in both its detailed and
    // its compact form.
    cooldown_shade->set_size(background->get_scaled_size());
}

void AbilitySlot::on_moved(const Orvane::Vector2<float>& delta)
{
    (void)delta;
    // The delta is not needed: every place is worked out afresh from the position, so repeated
    // moves add up no error.
    layout();
}

void AbilitySlot::set_selected(bool value)
{
    selected = value;
    // The colour is read at this moment; a later change of selected_colour shows only after
    // another call.
    background->color = value ? selected_colour : BACKGROUND_COLOUR;
}

bool AbilitySlot::is_selected() const
{
    return selected;
}

bool AbilitySlot::is_cooling_down() const
{
    return cooldown_number->is_visible();
}

void AbilitySlot::set_depth(float value)
{
    depth = value;
    background->depth = value;
    const float text_depth = value - TEXT_IN_FRONT;
    name_text->depth = text_depth;
    icon->depth = text_depth;
    description_text->depth = text_depth;
    effects_text->depth = text_depth;
    cooldown_line->depth = text_depth;
    mana_line->depth = text_depth;
    cooldown_number->depth = value - NUMBER_IN_FRONT;
    // A hidden shade keeps its old depth; refresh_cooldown sets it from the row's depth when it
    // shows the shade.
    if (cooldown_number->is_visible())
        cooldown_shade->depth = value - SHADE_IN_FRONT;
    if (choose_glyph != nullptr)
        choose_glyph->set_button_depth(value - NUMBER_IN_FRONT);
}

void AbilitySlot::refresh_cooldown()
{
    const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
    // Without a hero or an ability the count is -1, which takes the same path as an ability that
    // is ready.
    const int turns = hero != nullptr && ability != nullptr ? hero->ability_cooldown(ability) : -1;
    background->depth = depth;
    if (turns < 1)
    {
        // Applies the background colour again for the present selection without changing it.
        set_selected(selected);
        cooldown_number->set_visible(false);
        cooldown_shade->set_visible(false);
        return;
    }
    cooldown_number->set_text(Orvane::format_string("%i", turns));
    // Set here as well as in set_depth, because the row's depth may have changed while the number
    // and shade were hidden.
    cooldown_number->depth = depth - NUMBER_IN_FRONT;
    cooldown_number->set_visible(true);
    cooldown_shade->color = SHADE_COLOUR;
    cooldown_shade->depth = depth - SHADE_IN_FRONT;
    cooldown_shade->set_visible(true);
}

void AbilitySlot::draw()
{
    GuiElement::draw();
    name_text->draw();
    icon->draw();
    // A compact row leaves out the same lines that layout leaves out of its height; drawn anyway,
    // they would spill over the row below. The choose glyph also belongs to the detailed form
    // only.
    if (detailed)
    {
        cooldown_line->draw();
        if (mana_line->is_visible())
            mana_line->draw();
        description_text->draw();
        effects_text->draw();
        if (selected && choose_glyph != nullptr)
            choose_glyph->draw();
    }
    // Drawn after the texts, yet it lies behind them because its depth is larger.
    background->draw();
    cooldown_shade->draw();
    if (cooldown_number->is_visible())
        cooldown_number->draw();
}
} // namespace Murkhollow
