#pragma once
// A live floor (see FloorMapFixture), the animation manager for the tweens, and the art creatures and map objects
// look up, with no run on screen: the sheet "hero" (areas a to d, 16 x 24) with the animation bank "hero":
//   "hero_attack" 3 frames, "hero_idle" 2 frames, "hero_die" 2 frames; 100 ms a frame, played once;
// and the sheets "equipment" (arrow), "alert_icons" and the floor's death remains.
#include "engine/core/AnimationManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/world/Floor.h"
#include "support/ResourceFakes.h"
#include "tests/game/world/FloorMapFixture.h"

#include <string>
#include <vector>

class CreatureArtFixture : public FloorMapFixture
{
protected:
    CreatureArtFixture()
    {
        resources.set_root_folder(temp.path());
        add_sheet("hero", {"a", "b", "c", "d"});
        add_sheet("equipment", {"arrow"});
        add_sheet("alert_icons", {"alerted", "sleeping"});
        add_sheet(Murkhollow::Floor::DEATH_REMAINS_SHEET, {"bones", "blood"});
        write_text_file(temp / "hero.anim", "<anims>" + anim("hero_attack", 3) + anim("hero_idle", 2) +
                                                anim("hero_die", 2) + "</anims>");
        logger.lines.clear();
    }

    // Areas of 16 x 24 side by side on the atlas.
    void add_sheet(const char* sheet_name, const std::vector<const char*>& areas)
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        for (size_t i = 0; i < areas.size(); ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = areas[i];
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(static_cast<float>(i * 16), 24, 16, 24);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }

    static std::string anim(const std::string& anim_name, int frames)
    {
        std::string out =
            "<anim name=\"" + anim_name + "\" sprite_sheet=\"hero\" play_mode=\"play_once\" loop=\"false\">";
        for (int i = 0; i < frames; ++i)
            out += std::string("<frame>") + static_cast<char>('a' + i) + "</frame>";
        return out + "</anim>";
    }

    Orvane::AnimationManager animations;
};
