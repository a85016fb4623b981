#include "engine/core/ovAStarWorld.h"
#include "engine/core/ovAStarNodeFactory.h"

namespace Orvane
{
ovAStarWorld::ovAStarWorld() = default;

ovAStarWorld::~ovAStarWorld()
{
    release_node_factory();
}

void ovAStarWorld::set_node_factory(ovAStarNodeFactory* factory)
{
    if (factory != node_factory)
        release_node_factory();
    node_factory = factory;
}

ovAStarNodeFactory* ovAStarWorld::get_node_factory() const
{
    return node_factory;
}

void ovAStarWorld::release_node_factory()
{
    ovAStarNodeFactory* factory = node_factory;
    node_factory = nullptr;
    if (factory == nullptr)
        return;
    // A world may have put its factory among its own listeners; drop it there first, or the world's own release
    // would later tell a factory that no longer exists.
    Reference::unlink(factory);
    factory->release();
}
} // namespace Orvane
