#include "game/data/UiFonts.h"
#include "game/data/Localization.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

using namespace Murkhollow;

namespace
{
class UiFontsTest : public TestSupport::PlatformFixture
{
protected:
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
    const FontCase CASES[] = {
        {"english", "visitor1", 15, 12},
        {"russian", "visitor_russian", 15, 12},
        {"japanese", "jackeyfont", 14, 10},
        {"Japanese", "visitor1", 15, 12}, // names compare exactly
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
