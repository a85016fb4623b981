#pragma once
// What an item's picture is looked up in, and nothing of the interface: a bare database and the sheets
// "common_items" and "shadow" whose areas are solid blocks of the sizes below.
#include "engine/core/ResourceManager.h"
#include "game/data/Database.h"
#include "support/GuiTestResources.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

class ItemArtFixture : public TestSupport::PlatformFixture
{
protected:
    ItemArtFixture()
    {
        gfx.set_full_viewport();
        blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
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
        logger.lines.clear();
    }

    RecordingGfx gfx;
    // Owned by the resources; the sheets' areas are cut from it.
    FakeTexture* blocks = nullptr;
    Orvane::ResourceManager resources;
    Murkhollow::Database database{Murkhollow::Database::EMPTY};
};
