#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteAnimDefinition.h"
#include "game/rules/HeroClass.h"
#include "support/GuiTestResources.h"

#include <string>
#include <vector>

// Stand-ins for the hero creation screen's art over the "blocks" texture of GuiTestResources, every area with its
// origin at its centre: the box (block 1) of 140 x 180, the buttons (block 0, lit block 8) of 120 x 30, and one
// hero picture of 20 x 30 (block 7) per class, each the one frame of its class's idle animation in bank "heroes".
namespace HeroCreationArt
{
constexpr float BOX_WIDTH = 140.0f;
constexpr float BOX_HEIGHT = 180.0f;
constexpr int BOX_BLOCK = 1;
constexpr int BUTTON_BLOCK = 0;
constexpr int HERO_BLOCK = 7;
constexpr float HERO_WIDTH = 20.0f;
constexpr float HERO_HEIGHT = 30.0f;

inline void add(Orvane::ResourceManager& resources)
{
    GuiTestResources::add_sheet(resources, "select_class",
                                {{"class_selection_box", BOX_BLOCK, BOX_WIDTH, BOX_HEIGHT},
                                 {"new_game_btn_inactive", BUTTON_BLOCK, 120, 30},
                                 {"new_game_btn_hover", 8, 120, 30}});
    std::vector<std::string> frames;
    for (int i = 0; i < Murkhollow::HERO_CLASS_COUNT; ++i)
        frames.push_back(Murkhollow::hero_class_name(i) + "_idle_01");
    std::vector<GuiTestResources::Area> areas;
    auto* bank = new Orvane::SpriteAnimBank();
    bank->name = "heroes";
    for (int i = 0; i < Murkhollow::HERO_CLASS_COUNT; ++i)
    {
        const std::string& frame = frames[static_cast<size_t>(i)];
        areas.push_back({frame.c_str(), HERO_BLOCK, HERO_WIDTH, HERO_HEIGHT});
        auto* definition = new Orvane::SpriteAnimDefinition();
        definition->name = Murkhollow::hero_class_name(i) + "_idle";
        definition->sprite_sheet = "heroes";
        definition->frames.push_back(Orvane::SpriteAnimFrame{});
        definition->frames.back().area_name = frame;
        definition->frames.back().area_index = i;
        definition->frames.back().duration = 100.0f;
        bank->definitions.push_back(definition);
    }
    GuiTestResources::add_sheet(resources, "heroes", areas);
    resources.add_resource(Orvane::ResourceType_AnimBank, bank);
}
} // namespace HeroCreationArt
