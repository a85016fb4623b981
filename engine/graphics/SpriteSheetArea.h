#pragma once
#include "engine/core/Rectangle.h"
#include "engine/core/Reference.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Orvane
{
class Texture;
class ovPolygon;

// One named rectangle of a texture, with the pivot sprites turn and scale around. The texture is looked up by
// name through the resource manager on first use and is not owned: the area and the texture listen to each other,
// so a texture that goes away leaves the area to load it again. Owns its collision polygon.
class SpriteSheetArea : public Reference
{
public:
    SpriteSheetArea();
    ~SpriteSheetArea() override;
    SpriteSheetArea(const SpriteSheetArea&) = delete;
    SpriteSheetArea& operator=(const SpriteSheetArea&) = delete;

    // Drops the texture when it is the one going away, then the base behaviour.
    void unlink(Reference* other) override;
    // Null (and nothing kept) while the resource manager has no texture of that name.
    Texture* get_texture();

    Texture* texture = nullptr;
    std::string texture_name; // lower case once the area is in a sheet
    Rectangle<float> source;  // texture pixels, top-left origin
    Vector2<float> origin;    // pixels from the area's top-left corner
    ovPolygon* collision_polygon = nullptr;
};
} // namespace Orvane
