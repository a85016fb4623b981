#pragma once
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/Database.h"
#include "game/rules/LiveObject.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"
#include "tests/game/gui/GuiTestResources.h"

#include <memory>
#include <string>
#include <vector>

// A creature that records what its hooks hear.
class RecordingCreature : public Murkhollow::LiveObject
{
public:
    explicit RecordingCreature(Murkhollow::CreatureKind kind, const std::string& text = "Rat") : LiveObject(kind)
    {
        label = text;
    }
    void on_hp_restored(int amount) override { restored_hp.push_back(amount); }
    void on_mana_restored(int amount) override { restored_mana.push_back(amount); }
    void on_damage_taken(int amount) override { damage.push_back(amount); }

    std::vector<int> restored_hp;
    std::vector<int> restored_mana;
    std::vector<int> damage;
};

// What items reach while they are used and drawn: a bare database, a recording sprite batch, and the sheets "common_items" and "shadow" whose areas are solid blocks of the sizes below.
class ItemFixture : public TestSupport::PlatformFixture
{
protected:
    ItemFixture()
    {
        gfx.set_full_viewport();
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_sheet(resources, "common_items",
                                    {{"gold_3", 1, 10, 10},
                                     {"gold_6", 2, 12, 12},
                                     {"gold_10", 3, 14, 14},
                                     {"wide", 4, 32, 16},
                                     {"tall", 5, 16, 32},
                                     {"square", 6, 30, 30}});
        GuiTestResources::add_sheet(resources, "shadow", {{"shadow", 7, 20, 8}}); // under every creature
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        logger.lines.clear();
    }

    RecordingGfx gfx;
    Orvane::SpriteBatch batch;
    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
};
