#include "game/gui/ActiveEffectsPool.h"

#include "game/play/GameScreen.h"
#include "game/rules/Hero.h"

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
} // namespace Murkhollow
