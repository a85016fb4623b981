#pragma once
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/graphics/Texture.h"

#include <string>
#include <vector>

// Stand-ins for the interface art: a "blocks" texture cut into solid blocks of BLOCK x BLOCK pixels laid side by
// side (block i starts at x = i * BLOCK), sheets whose areas take a w x h corner of one block with the origin at
// their centre, and the interface font "visitor1" at size 15 whose every glyph is an 8 x 10 piece of one block.
namespace GuiTestResources
{
constexpr int BLOCK = 400;

struct Area
{
    const char* name;
    int block;
    float width;
    float height;
};

inline void add_sheet(Orvane::ResourceManager& resources, const std::string& sheet_name, const std::vector<Area>& areas)
{
    auto* sheet = new Orvane::SpriteSheet(sheet_name);
    for (const Area& wanted : areas)
    {
        auto* area = new Orvane::SpriteSheetArea();
        area->name = wanted.name;
        area->texture_name = "blocks";
        area->source =
            Orvane::Rectangle<float>(static_cast<float>(wanted.block * BLOCK), 0.0f, wanted.width, wanted.height);
        area->origin = Orvane::Vector2<float>(wanted.width / 2.0f, wanted.height / 2.0f);
        sheet->add_area(area);
    }
    resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
}

// Glyphs advance 10 px, are 8 x 10 and rise 10 above the pen line; lines are 14 px apart. The font takes
// does not own `texture`, whose block `block` the glyphs are cut from.
inline void add_ui_font(Orvane::ResourceManager& resources, Orvane::Texture* texture, int block, float texture_width,
                        float texture_height)
{
    std::vector<Orvane::Glyph> glyphs;
    for (uint32_t code = 32; code < 127; ++code)
    {
        Orvane::Glyph glyph;
        glyph.code_point = code;
        glyph.metrics = Orvane::Vector3<float>(0, 10, 10);
        const float width = code == ' ' ? 0.0f : 8.0f;
        glyph.source = Orvane::Rectangle<float>(static_cast<float>(block * BLOCK), 0.0f, width, 10.0f);
        glyph.texture_coordinates = Orvane::Rectangle<float>(
            glyph.source.x / texture_width, 0.0f, (glyph.source.x + width) / texture_width, 10.0f / texture_height);
        glyphs.push_back(glyph);
    }
    auto* font = new Orvane::SpriteFont(texture, glyphs, 14.0f, 0.0f, ' ', 15);
    font->name = "visitor1_15";
    resources.add_resource(Orvane::ResourceType_Font, font);
}

// The interface art: the box, its marker, the cursor pictures and the glyphs of A and B with their pressed forms.
inline void add_interface_sheets(Orvane::ResourceManager& resources)
{
    add_sheet(resources, "warning_box", {{"warning_box", 0, 360, 160}, {"warning_selection", 1, 60, 24}});
    add_sheet(resources, "cursor", {{"cursor", 2, 16, 16}, {"cursor_attack", 3, 16, 16}, {"cursor_click", 4, 16, 16}});
    add_sheet(resources, "xbox_controller_buttons",
              {{"button_a", 5, 20, 20},
               {"button_a_pressed", 6, 20, 20},
               {"button_b", 5, 20, 20},
               {"button_b_pressed", 6, 20, 20}});
    add_sheet(resources, "menu", {{"close", 7, 10, 10}, {"close_over", 8, 10, 10}, {"frame", 0, 100, 50}});
}
} // namespace GuiTestResources
