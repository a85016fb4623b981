#include "game/world/Hazard.h"

#include "game/play/GameScreen.h"
#include "game/rules/LiveObject.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
Hazard::Hazard() : GameObject(Object_Hazard)
{
    name = "Hazard";
    label = name;
}

void Hazard::trigger(LiveObject* victim)
{
    if (victim == nullptr)
        return;
    int damage = 0;
    if (damage_percent)
    {
        damage = static_cast<int>(std::trunc(static_cast<float>(victim->max_hp()) * amount));
    }
    else
    {
        const int base = static_cast<int>(std::trunc(amount));
        const Floor* floor = Floor::instance;
        const int floor_number = floor != nullptr && floor->descriptor != nullptr ? floor->descriptor->floor_number : -1;
        damage = base + static_cast<int>(std::trunc(static_cast<float>(floor_number) /
                                                    static_cast<float>(std::max(base, 1)) * 10.0f));
    }
    if (damage > 0)
        victim->take_damage(damage);
    if (!message_on_use.empty() && GameScreen::instance != nullptr)
        GameScreen::instance->show_floating_text(Indication_Notice, this, message_on_use, 1000.0f);
}
} // namespace Murkhollow
