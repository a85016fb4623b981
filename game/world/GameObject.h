#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/world/ObjectType.h"
#include "game/world/TurnDependent.h"

#include <string>

namespace Murkhollow
{
class DungeonProp;

// The base of everything that stands on a tile of the live floor: creatures, items lying on the floor, map objects
// and plain decorations. A sprite that knows its tile, footprint and kind, whether creatures may stand on it and
// whether the hero may use it. It saves itself into a DungeonProp and restores itself from one; every subclass
// extends both with its own keys, after the base part.
class GameObject : public Orvane::Sprite, public TurnDependent
{
public:
    static constexpr const char* DEFAULT_NAME = "Unknown GameObject";

    explicit GameObject(ObjectType type);
    ~GameObject() override;

    void draw() override;

    virtual bool is_walkable() const;
    // Where floating texts and effects are anchored for this object; its position unless a subclass says otherwise.
    virtual Orvane::Vector2<float> get_display_position() const;
    // Writes name, tile and type into `out`; subclasses call this first and then append their keys.
    virtual void fill_prop(DungeonProp& out);
    // Takes name and tile from a record of the same type; a record of another type restores nothing of the base
    // part and logs an error. Subclasses call this first and read their own keys whatever it did.
    virtual void update_from_prop(const DungeonProp& prop);
    virtual bool is_interactive() const;

    Orvane::Vector2<int> get_tile_position() const { return tile; }
    void set_tile_position(int x, int y);
    Orvane::Vector2<int> get_tile_size() const { return tile_size; }
    void set_tile_size(const Orvane::Vector2<int>& value) { tile_size = value; }
    ObjectType get_type() const { return type; }

    // Translated wherever it is shown.
    std::string label;
    // Column and row; the top-left tile when the footprint is larger than one tile.
    Orvane::Vector2<int> tile;
    bool walkable = false;
    ObjectType type;
    // Footprint in tiles: columns, rows.
    Orvane::Vector2<int> tile_size = Orvane::Vector2<int>(1, 1);
    bool interactive = true;
    bool cast_shadow = true;
    // Lies flat on the ground: a tile's stack keeps it below everything else.
    bool z_on_ground = false;
};
} // namespace Murkhollow
