/*
 * Gives every scene a placeholder name as it is constructed.
 */
#include "engine/core/Scene.h"

namespace Orvane
{
Scene::Scene()
{
    name = "Unknown Scene";
}
} // namespace Orvane
