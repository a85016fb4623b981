#include "game/gui/ActiveEffectsPool.h"

#include "game/data/Database.h"
#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"
#include "game/rules/StatusEffect.h"

#include <algorithm>

namespace Murkhollow
{
ActiveEffectsPool* ActiveEffectsPool::instance = nullptr;

ActiveEffectsPool::ButtonEffect::ButtonEffect()
{
    remaining_count = true;
    show_count = true;
}

ActiveEffectsPool::ActiveEffectsPool(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    fixed_depth = true;
    position = at;
    instance = this;
}

ActiveEffectsPool::~ActiveEffectsPool()
{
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
        if (turns < 0)
        {
            button->value = button->min;
            button->on_changed();
            continue;
        }
        if (turns > button->largest_turns)
        {
            button->min = 0.0f;
            button->largest_turns = turns;
            button->max = static_cast<float>(turns);
        }
        const float range = button->max - button->min;
        // An effect first seen at 0 turns has no range to darken.
        const float spent = button->max > 0.0f ? 1.0f - static_cast<float>(turns) / button->max : 0.0f;
        button->value = std::clamp(spent * range + button->min, button->min, std::max(button->min, button->max));
        button->on_changed();
    }
}

void ActiveEffectsPool::add_effect(const std::string& effect_name)
{
    StatusEffect* definition =
        Database::instance != nullptr ? Database::instance->find_status_effect(effect_name) : nullptr;
    if (definition == nullptr || !definition->show_icon)
        return;
    ButtonEffect* button = nullptr;
    for (ButtonEffect* candidate : buttons)
    {
        if (!candidate->free && candidate->effect == definition)
        {
            button = candidate;
            break;
        }
    }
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
    button->max = static_cast<float>(std::max(0, turns));
    button->value = button->max;
    button->on_changed();
    // A permanent effect darkens nothing; so does one with no turns to count, which has no range to darken.
    const float spent = turns < 0 || button->max <= 0.0f ? 0.0f : 1.0f - static_cast<float>(turns) / button->max;
    button->value = std::clamp((button->max - button->min) * spent + button->min, button->min, button->max);
    button->on_changed();
    button->largest_turns = turns;

    button->set_sprite(definition->get_sheet(), definition->get_image());
    button->depth = depth;
    button->set_size(icon_size, icon_size);
    const Orvane::Vector2<float> scaled = button->get_scaled_size();
    button->origin = Orvane::Vector2<float>(scaled.x / 2.0f, scaled.y / 2.0f);
    button->free = false;
    update_durations();
    layout();
    browsing = false;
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
    for (ButtonEffect* button : buttons)
    {
        if (!button->free && button->effect == definition)
        {
            button->free = true;
            break;
        }
    }
    layout();
    browsing = false;
}

void ActiveEffectsPool::layout()
{
    std::stable_partition(buttons.begin(), buttons.end(), [](const ButtonEffect* button) { return !button->free; });
    const auto active =
        std::count_if(buttons.begin(), buttons.end(), [](const ButtonEffect* button) { return !button->free; });
    shown = std::min(max_shown, static_cast<std::int32_t>(active));
    Orvane::Vector2<float> cursor = position;
    if (browsing)
        cursor.x += -20.0f + scroll_offset;
    total_length = 0.0f;
    for (std::int32_t i = 0; i < shown; ++i)
    {
        ButtonEffect* button = buttons[static_cast<size_t>(i)];
        button->depth = depth;
        button->position = cursor;
        button->overlay_size = button->get_scaled_size();
        button->description_mode = false;
        const float step = button->get_height() + spacing;
        cursor.y += step;
        total_length += step;
    }
    total_length += spacing;
}

void ActiveEffectsPool::draw()
{
    for (std::int32_t i = 0; i < shown && static_cast<size_t>(i) < buttons.size(); ++i)
    {
        ButtonEffect* button = buttons[static_cast<size_t>(i)];
        button->depth = depth;
        button->draw();
        if (button->free)
            break;
    }
}
} // namespace Murkhollow
