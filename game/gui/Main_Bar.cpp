#include "game/gui/Main_Bar.h"

#include "game/play/GameScreen.h"
#include "game/rules/Ability.h"
#include "game/rules/Hero.h"

#include <algorithm>

namespace Murkhollow
{
Main_Bar* Main_Bar::instance = nullptr;

void MainBar_IconButton::IconButtonProgress::on_changed()
{
    SpriteProgressIndicator::on_changed();
    get_overlay()->position = position - overlay_offset;
}

MainBar_IconButton::MainBar_IconButton()
{
    icon = new IconButtonProgress();
    icon->position = position;
    icon->depth = depth - 0.00000003f;
    icon->on_changed();
}

MainBar_IconButton::~MainBar_IconButton()
{
    delete icon;
}

Main_Bar::ActionContainer::ActionContainer()
{
    icon->overlay_offset = Orvane::Vector2<float>(23.0f, 23.0f);
    icon->overlay_size = Orvane::Vector2<float>(48.0f, 48.0f);
    icon->full_overlay = true;
    icon->show_count = true;
}

void Main_Bar::ActionContainer::set_ability(Ability* value)
{
    if (value == nullptr)
    {
        icon->min = 0.0f;
        icon->max = 0.0f;
        has_ability = false;
        icon->on_changed();
        return;
    }
    has_ability = true;
    has_item = false;
    ability = value;
    icon->min = 0.0f;
    icon->max = static_cast<float>(value->cooldown);
    icon->on_changed();
}

Main_Bar::Main_Bar(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& size, float depth_value)
    : BaseMenu(size)
{
    depth = depth_value;
    position = at;
    instance = this;
    for (ActionContainer*& container : action_containers)
        container = new ActionContainer();
    fixed_depth = true;
}

Main_Bar::~Main_Bar()
{
    for (ActionContainer*& container : action_containers)
    {
        delete container;
        container = nullptr;
    }
    if (instance == this)
        instance = nullptr;
}

void Main_Bar::refresh_cooldowns()
{
    ActionContainer* container = action_containers[ABILITY_ACTION];
    const Hero* hero = GameScreen::instance != nullptr ? GameScreen::instance->hero : nullptr;
    if (!container->has_ability || container->ability == nullptr || hero == nullptr)
        return;
    MainBar_IconButton::IconButtonProgress* progress = container->icon;
    const int turns = hero->ability_cooldown(container->ability);
    if (turns == -1)
    {
        progress->min = 0.0f;
        progress->max = 0.0f;
        progress->value = 0.0f;
    }
    else
    {
        const float low = progress->min;
        const float high = progress->max;
        const float ratio = high > 0.0f ? static_cast<float>(turns) / high : 0.0f;
        progress->value = std::clamp((high - low) * ratio + low, low, std::max(low, high));
    }
    progress->on_changed();
}
} // namespace Murkhollow
