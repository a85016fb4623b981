#pragma once
#include "engine/core/AnimationManager.h"
#include "engine/core/Application.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteBatch.h"
#include "support/GuiTestResources.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <string>
#include <vector>

// Counts the groups it closes, so a test can tell that nothing opened one.
class CountingBatch : public Orvane::SpriteBatch
{
public:
    void end(float threshold = 0.0f) override
    {
        ++ends;
        SpriteBatch::end(threshold);
    }
    int ends = 0;
};

// An application that never runs its loop: it only holds the overlay components.
class HeadlessApplication : public Orvane::Application
{
public:
    HeadlessApplication() : Application({}) {}
    void run() override {}
};

// What the overlays need without a window: an application, a recording device with a 640 x 480 back buffer, the
// sprite batch, the animation manager with its move tweens, and the interface art of GuiTestResources over a fake
// texture: the banner frame (block 0, 360 x 160), its first icon "controller" (block 1, 48 x 48), the achievement
// pictures "achiev_N_on" (block 2, 48 x 48), the floppy disk (block 3, 32 x 32) and the interface font.
class OverlayFixture : public TestSupport::PlatformFixture
{
protected:
    OverlayFixture()
    {
        gfx.set_back_buffer(640, 480);
        gfx.set_full_viewport();
        auto* blocks = new FakeTexture(GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK);
        blocks->name = "blocks";
        resources.add_resource(Orvane::ResourceType_Texture, blocks);
        GuiTestResources::add_sheet(resources, "warning_box",
                                    {{"warning_box", 0, 360, 160}, {"controller", 1, 48, 48}});
        std::vector<GuiTestResources::Area> pictures;
        for (const char* picture : {"achiev_0_on", "achiev_15_on", "achiev_25_on"})
            pictures.push_back({picture, 2, 48, 48});
        GuiTestResources::add_sheet(resources, "achievements", pictures);
        GuiTestResources::add_sheet(resources, "floppy_disk", {{"floppy_disk", 3, 32, 32}});
        GuiTestResources::add_ui_font(resources, &font_texture, 9, GuiTestResources::BLOCK * 10.0f,
                                      GuiTestResources::BLOCK);
    }

    RecordingGfx gfx;
    CountingBatch batch;
    Orvane::AnimationManager animation;
    FakeTexture font_texture{GuiTestResources::BLOCK * 10, GuiTestResources::BLOCK}; // outlives the font
    Orvane::ResourceManager resources;
    // Last, so that components left in its list go before the art and the tweens they point at.
    HeadlessApplication application;
};
