#pragma once
#include "engine/graphics/Resource.h"

#include <string>
#include <vector>

namespace Orvane
{
class SpriteSheetArea;

// Named rectangles of one or more textures, read from a ".sheet" file (resource type 0). An area's index is its
// position in `areas` (file order); animations and the floor keep indices and read `areas` directly. Owns its
// areas; the resource manager owns the sheet.
class SpriteSheet : public Resource
{
public:
    explicit SpriteSheet(const std::string& sheet_name);
    ~SpriteSheet() override;
    SpriteSheet(const SpriteSheet&) = delete;
    SpriteSheet& operator=(const SpriteSheet&) = delete;

    // Lower-cases the area's name and texture name, then takes ownership of it.
    void add_area(SpriteSheetArea* area);
    // Ignores ASCII case; with two areas of one name the first in file order wins. Null / -1 when absent.
    SpriteSheetArea* find_area(const std::string& area_name) const;
    int find_area_index(const char* area_name) const;
    int get_area_count() const { return static_cast<int>(areas.size()); }

    std::vector<SpriteSheetArea*> areas;
};

// Reads a ".sheet" file into a new sheet named after the file (no folders, no extension); the caller owns it.
// Null, with the line "Error parsing XML file %s: %s", when the file is missing or not well-formed.
SpriteSheet* load_sprite_sheet(const std::string& path);
} // namespace Orvane
