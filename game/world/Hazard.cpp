#include "game/world/Hazard.h"

namespace Murkhollow
{
Hazard::Hazard() : GameObject(Object_Hazard)
{
    name = "Hazard";
    label = name;
}
} // namespace Murkhollow
