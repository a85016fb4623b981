/*
 * Checks which interface font and sizes go with the current language, and how the visible screen
 * rectangle follows from the back buffer, the viewport scaling and a scale. The fixture writes
 * small translation files and points the resource root at them before a case switches the
 * language.
 */
#include "game/data/UiFonts.h"
#include "game/data/Localization.h"
#include "engine/core/ResourceManager.h"
#include "support/PlatformFixture.h"
#include "support/RecordingGfx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace Murkhollow;

namespace
{
// The languages of the cases have translation files, as the language switch asks.
class UiFontsTest : public TestSupport::PlatformFixture
{
protected:
    UiFontsTest()
    {
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        std::filesystem::create_directories(temp / "database/lang");
        // Japanese gets a file of its own, so its refusal below cannot come from a missing file.
        for (const char* name : {"english", "russian", "japanese", "Japanese"})
            std::ofstream(temp / ("database/lang/" + std::string(name) + ".lang")) << "<lines/>";
    }

    Orvane::ResourceManager resources;
    Localization localization;
};
} // namespace

TEST_F(UiFontsTest, FontFollowsTheLanguageByExactName)
{
    struct FontCase
    {
        const char* language;
        const char* font;
        int size;
        int small_size;
    };
    // The order matters, since one Localization runs through all the cases: a refused switch must
    // keep the font of the case before it.
    const FontCase CASES[] = {
        {"english", "visitor1", 15, 12},    {"russian", "visitor_russian", 15, 12}, {"japanese", "jackeyfont", 14, 10},
        {"Japanese", "jackeyfont", 14, 10}, // refused by the language switch: japanese stays
        {"english", "visitor1", 15, 12},
    };
    for (const FontCase& c : CASES)
    {
        SCOPED_TRACE(c.language);
        localization.set_language(c.language);
        EXPECT_EQ(ui_font_name(), c.font);
        EXPECT_EQ(ui_font_size(), c.size);
        EXPECT_EQ(ui_small_font_size(), c.small_size);
    }
}

TEST(VisibleScreenRectangleTest, BackBufferLessTheViewportScalingDividedByTheScale)
{
    // Starts with a width other than 0, so the check shows that the call wrote it.
    Orvane::Rectangle<float> area(1.0f, 2.0f, 3.0f, 4.0f);
    visible_screen_rectangle(&area, 1.0f); // no graphics device
    EXPECT_EQ(area.width, 0.0f);

    RecordingGfx gfx;
    gfx.set_back_buffer(1000, 500);
    gfx.set_viewport_scaling(0.9f);
    struct ScaleCase
    {
        float scale;
        float divisor; // scales of 1 and below leave the rectangle as it is
    };
    // At 0.9 a tenth of each side, 100 and 50, comes off both ends: 1000 - 200 = 800 and 500 - 100
    // = 400. A scale of 2 halves all four numbers.
    for (const ScaleCase& c : {ScaleCase{1.0f, 1.0f}, ScaleCase{0.5f, 1.0f}, ScaleCase{2.0f, 2.0f}})
    {
        SCOPED_TRACE(c.scale);
        visible_screen_rectangle(&area, c.scale);
        EXPECT_FLOAT_EQ(area.x, 100.0f / c.divisor);
        EXPECT_FLOAT_EQ(area.y, 50.0f / c.divisor);
        EXPECT_FLOAT_EQ(area.width, 800.0f / c.divisor);
        EXPECT_FLOAT_EQ(area.height, 400.0f / c.divisor);
    }
}
