/*
 * Turns an XML sheet description into named texture rectangles and lets callers look them up by
 * name or index. Loading parses the document, builds an area per usable element with its pivot,
 * rectangle and optional polygon, and passes it to the sheet, which normalises its names and keeps
 * it. Lookups rely on that normalisation, so areas must enter through the adding method. Textures
 * are recorded here by name only; none is loaded while the sheet is read.
 */
#include "engine/graphics/SpriteSheet.h"
#include "engine/core/LogManager.h"
#include "engine/core/StringUtils.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/XmlAttributes.h"
#include "engine/graphics/ovPolygon.h"

#include <tinyxml2.h>

namespace Orvane
{
namespace
{
constexpr const char* ELEMENT_SHEETS = "sheets";
constexpr const char* ELEMENT_SHEET = "sheet";
constexpr const char* ELEMENT_COLLISION_POLYGON = "collision_polygon";
constexpr const char* ELEMENT_POINT = "point";
constexpr const char* ATTRIBUTE_NAME = "name";
constexpr const char* ATTRIBUTE_TEXTURE = "texture";
constexpr const char* ATTRIBUTE_ORIGIN_X = "ox";
constexpr const char* ATTRIBUTE_ORIGIN_Y = "oy";
constexpr const char* ATTRIBUTE_X = "x";
constexpr const char* ATTRIBUTE_Y = "y";
constexpr const char* ATTRIBUTE_Z = "z";
constexpr const char* ATTRIBUTE_WIDTH = "width";
constexpr const char* ATTRIBUTE_HEIGHT = "height";
constexpr int RESERVED_AREAS = 20;

ovPolygon* read_polygon(const tinyxml2::XMLElement* polygon_element)
{
    // Ownership passes to the caller, which stores the polygon in an area whose destructor deletes
    // it.
    ovPolygon* polygon = new ovPolygon();
    // A coordinate a point leaves out keeps the previous point's value, so one set carries over.
    Vector3<float> point;
    for (const tinyxml2::XMLElement* element = polygon_element->FirstChildElement(ELEMENT_POINT); element != nullptr;
         element = element->NextSiblingElement())
    {
        read_float_attribute(element, ATTRIBUTE_X, point.x);
        read_float_attribute(element, ATTRIBUTE_Y, point.y);
        read_float_attribute(element, ATTRIBUTE_Z, point.z);
        // Pushes a copy, so later changes to the shared point leave stored ones alone: x=1 y=2
        // followed by x=5 alone gives (1, 2) and (5, 2).
        polygon->points.push_back(point);
    }
    return polygon;
}
} // namespace

SpriteSheet::SpriteSheet(const std::string& sheet_name) : Resource(ResourceType_SpriteSheet)
{
    name = sheet_name;
    // Sets capacity only: the count stays 0 and the list can still grow past this number.
    areas.reserve(RESERVED_AREAS);
}

SpriteSheet::~SpriteSheet()
{
    // Pointers handed out by find_area are valid only until this runs.
    for (SpriteSheetArea* area : areas)
        delete area;
    areas.clear();
}

void SpriteSheet::add_area(SpriteSheetArea* area)
{
    // Keeps null out of the list, because the name search dereferences each entry unchecked.
    if (area == nullptr)
        return;
    area->name = to_lower(area->name);
    area->texture_name = to_lower(area->texture_name);
    areas.push_back(area);
}

SpriteSheetArea* SpriteSheet::find_area(const std::string& area_name) const
{
    int index = find_area_index(area_name.c_str());
    return index >= 0 ? areas[index] : nullptr;
}

int SpriteSheet::find_area_index(const char* area_name) const
{
    if (area_name == nullptr)
        return -1;
    // Stored names are lower case already, so lowering the query makes the lookup ignore ASCII case.
    const std::string wanted = to_lower(area_name);
    // Scans from the front and stops at the first match, so the cost grows with the number of
    // areas.
    for (size_t i = 0; i < areas.size(); ++i)
    {
        if (areas[i]->name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

SpriteSheet* load_sprite_sheet(const std::string& path)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
    {
        log_message(LogLevel_Error, format_string("Error parsing XML file %s: %s", path.c_str(), document.ErrorName()));
        return nullptr;
    }

    SpriteSheet* sheet = new SpriteSheet(file_base_name(path));
    const tinyxml2::XMLElement* root = document.FirstChildElement(ELEMENT_SHEETS);
    // A well-formed file without the root element gives an empty sheet, so null is left to mean a
    // failed parse.
    if (root == nullptr)
        return sheet;

    // Only the first area is found by its element name; every sibling after it is an area whatever it is called.
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(ELEMENT_SHEET); element != nullptr;
         element = element->NextSiblingElement())
    {
        // Both strings belong to the document, which dies on return; the area's string members
        // take copies.
        const char* area_name = element->Attribute(ATTRIBUTE_NAME);
        const char* texture_name = element->Attribute(ATTRIBUTE_TEXTURE);
        if (area_name == nullptr || texture_name == nullptr)
        {
            // An area without either could never be drawn; keeping it would only hand out an empty rectangle.
            log_message(LogLevel_Warning,
                        format_string("Sprite sheet %s: skipped an area without %s (line %i)", path.c_str(),
                                      area_name == nullptr ? "name" : "texture", element->GetLineNum()));
            // A skipped element uses up no index: if the second of three is skipped, the third
            // becomes area 1.
            continue;
        }
        SpriteSheetArea* area = new SpriteSheetArea();
        area->name = area_name;
        area->texture_name = texture_name;
        read_float_attribute(element, ATTRIBUTE_ORIGIN_X, area->origin.x);
        read_float_attribute(element, ATTRIBUTE_ORIGIN_Y, area->origin.y);
        read_float_attribute(element, ATTRIBUTE_X, area->source.x);
        read_float_attribute(element, ATTRIBUTE_Y, area->source.y);
        read_float_attribute(element, ATTRIBUTE_WIDTH, area->source.width);
        read_float_attribute(element, ATTRIBUTE_HEIGHT, area->source.height);
        const tinyxml2::XMLElement* polygon = element->FirstChildElement(ELEMENT_COLLISION_POLYGON);
        // Only the first polygon element is read, and without one the pointer stays null.
        if (polygon != nullptr)
            area->collision_polygon = read_polygon(polygon);
        sheet->add_area(area);
    }
    return sheet;
}
} // namespace Orvane
