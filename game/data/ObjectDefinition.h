#pragma once
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orvane
{
class Sprite;
}

namespace Murkhollow
{
// One map-object kind of the objects file, and the first part of every item definition. Its properties are free
// name/value pairs that each object kind reads in its own way. The Database owns the definitions.
class ObjectDefinition
{
public:
    ObjectDefinition() = default;
    virtual ~ObjectDefinition() = default;
    ObjectDefinition(const ObjectDefinition&) = delete;
    ObjectDefinition& operator=(const ObjectDefinition&) = delete;

    // The value of the first property named key, copied into out when out is given; false (out untouched) when
    // there is none.
    bool get_string(const std::string& key, std::string* out) const;
    // As get_string, the value read as a number with a stream: its leading number, the rest ignored ("12abc" is
    // 12). A value that does not start with a number gives 0.
    bool get_int(const std::string& key, int* out) const;
    bool get_float(const std::string& key, float* out) const;

    std::string name = "Unnamed Object";
    std::string description;
    std::string label;
    Orvane::Vector2<int> tile_size{1, 1}; // footprint in tiles
    std::string sheet;
    std::string image;
    bool anim = false; // the image is an animation
    bool walkable = false;
    std::int32_t type = 5; // ObjectType; scenario
    float prob = 1.0f;     // relative chance of being chosen
    std::vector<std::string> prop_names;
    std::vector<std::string> prop_values; // parallel to prop_names
};

// Shows the definition's picture on the sprite. A definition without art (an empty sheet) leaves the sprite as it
// is: items made from it have no sprite, rather than a failed look-up of a sheet named "".
void set_definition_sprite(Orvane::Sprite& sprite, const ObjectDefinition& definition);
} // namespace Murkhollow
