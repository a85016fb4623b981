#include "engine/graphics/SpriteSheetArea.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/ovPolygon.h"

namespace Orvane
{
SpriteSheetArea::SpriteSheetArea() = default;

SpriteSheetArea::~SpriteSheetArea()
{
    delete collision_polygon;
}

void SpriteSheetArea::unlink(Reference* other)
{
    if (other != nullptr && other == texture)
        texture = nullptr;
    Reference::unlink(other);
}

Texture* SpriteSheetArea::get_texture()
{
    if (texture != nullptr || ResourceManager::instance == nullptr)
        return texture;
    texture = ResourceManager::instance->get_texture(texture_name);
    if (texture != nullptr)
    {
        // Both ways: the texture tells us when it goes, and we tell it when we go first.
        texture->add_listener(this);
        add_listener(texture);
    }
    return texture;
}
} // namespace Orvane
