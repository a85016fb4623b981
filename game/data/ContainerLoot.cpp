#include "game/data/ContainerLoot.h"

namespace Murkhollow
{
std::vector<Item*> generate_container_loot(GameObject*, const LootSettings*)
{
    return {};
}
} // namespace Murkhollow
