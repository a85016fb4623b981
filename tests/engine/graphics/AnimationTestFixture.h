#pragma once
// Shared by the sprite animation and animation bank tests: a resource manager rooted in a temp folder that holds
// the sheet "tiles" (areas a, b, c, d) and whatever ".anim" files a test writes there.
#include "engine/core/AnimationManager.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/iLogger.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "support/RecordingGfx.h"
#include "support/ResourceFakes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AnimTest
{
struct RecordingLogger : Orvane::iLogger
{
    std::vector<std::string> lines;
    RecordingLogger() { owned_by_manager = false; }
    void write(int level, const std::string& text) override { lines.push_back(std::to_string(level) + ":" + text); }
    bool has(const std::string& line) const
    {
        for (const std::string& logged : lines)
            if (logged == line)
                return true;
        return false;
    }
};

class AnimFixture : public testing::Test
{
protected:
    AnimFixture()
    {
        log.add_logger(&logger);
        gfx.set_full_viewport();
        resources.set_root_folder(folder.path());
        auto* atlas = new FakeTexture(64, 64);
        atlas->name = "atlas";
        resources.add_resource(Orvane::ResourceType_Texture, atlas);
        auto* sheet = new Orvane::SpriteSheet("tiles");
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = names[i];
            area->texture_name = "atlas";
            area->source = Orvane::Rectangle<float>(static_cast<float>(i * 8), 0, 8, 8);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
        logger.lines.clear();
    }

    // Writes "<name>.anim" holding `body` inside <anims>.
    void write_bank(const std::string& name, const std::string& body)
    {
        ASSERT_TRUE(write_text_file(folder / (name + ".anim"), "<anims>" + body + "</anims>"));
    }

    RecordingLogger logger; // declared first: the manager reads its loggers while it goes away
    Orvane::LogManager log;
    Orvane::OperativeSystem_Linux os; // the resource manager asks it whether files exist
    RecordingGfx gfx;
    TestSupport::TempFolder folder;
    Orvane::ResourceManager resources;
    Orvane::AnimationManager animations;
};
} // namespace AnimTest
