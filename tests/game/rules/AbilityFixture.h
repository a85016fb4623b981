#pragma once
// A drawn floor for abilities to act on, with the picture of a creature's shadow cut from a texture "blocks", and
// creatures of 100 hit points and 20 mana the fixture owns. Whatever runs the run (the model's stand-in or the game
// screen) is the test's own; it calls release_owned() first when it goes, while that run still stands.
#include "engine/core/Reference.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Vector2.h"
#include "game/rules/LiveObject.h"
#include "game/rules/StatIndex.h"
#include "support/GuiTestResources.h"
#include "support/RecordingGfx.h"
#include "tests/game/world/FloorMapFixture.h"

#include <string>
#include <vector>

class AbilityFixture : public FloorMapFixture
{
protected:
    AbilityFixture()
    {
        blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_sheet(resources, "shadow", {{"shadow", 1, 20, 8}});
    }

    void release_owned()
    {
        for (Orvane::Reference* thing : owned)
            thing->release();
        owned.clear();
    }

    Murkhollow::LiveObject* add_creature(Murkhollow::CreatureKind kind, int x, int y, const std::string& label)
    {
        auto* creature = new Murkhollow::LiveObject(kind);
        creature->label = label;
        creature->set_base_stat(Murkhollow::Stat_Hp, 100);
        creature->set_base_stat(Murkhollow::Stat_Mana, 20);
        creature->current_hp = 100;
        floor->add_character(creature, x, y);
        owned.push_back(creature);
        return creature;
    }
    // A hero standing where the floor's map has '@'.
    Murkhollow::LiveObject* add_hero()
    {
        const Orvane::Vector2<int> at = find('@');
        return add_creature(Murkhollow::Creature_Hero, at.x, at.y, "Hero");
    }

    // Owned by the resources.
    FakeTexture* blocks = nullptr;
    // Released by release_owned().
    std::vector<Orvane::Reference*> owned;
};
