#pragma once
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/rules/LiveObject.h"
#include "support/GuiTestResources.h"
#include "tests/game/data/ItemArtFixture.h"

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

// What items reach while they are used and drawn: the item art of ItemArtFixture, a recording sprite batch and the
// interface font.
class ItemFixture : public ItemArtFixture
{
protected:
    ItemFixture()
    {
        GuiTestResources::add_ui_font(resources, blocks, 9, GuiTestResources::BLOCK * 10.0f, GuiTestResources::BLOCK);
        logger.lines.clear();
    }

    Orvane::SpriteBatch batch;
};
