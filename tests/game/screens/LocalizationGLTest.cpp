/*
 * Follows a language switch through to the fonts and the dialogs that hold texts in them. Each
 * test runs over a real font in a temporary root folder, with empty language files beside it, and
 * compares line heights, resource counts and dialog instances before and after set_language. Going
 * to or from Japanese drops the loaded fonts, changes the global size offset and releases the
 * dialogs; other switches leave them alone.
 */
#include "game/data/Localization.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteFont.h"
#include "game/gui/GameDialogBox.h"
#include "game/screens/LoadGameDialog.h"
#include "support/GLContextFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Murkhollow;

namespace
{
// A real FreeType font loaded through the resource manager, around language switches.
class LocalizationGLTest : public GLContextFixture
{
protected:
    void SetUp() override
    {
        GLContextFixture::SetUp();
        // A skip in the base's SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the resources.
        if (IsSkipped())
            return;
        std::error_code error;
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", temp / "ui.ttf", error);
        ASSERT_FALSE(error) << error.message();
        std::ofstream(temp / "ui.xml") << "<freetype file=\"ui.ttf\" start_char=\"32\" end_char=\"126\"/>\n";
        std::filesystem::create_directories(temp / "database/lang");
        for (const char* name : {"english", "japanese", "french", "russian"})
            std::ofstream(temp / ("database/lang/" + std::string(name) + ".lang")) << "<lines/>";
        // The temporary path ends in a slash, which is cut off for the root folder.
        resources.set_root_folder(temp.path().substr(0, temp.path().size() - 1));
        resources.set_loader(Orvane::ResourceType_Font, Orvane::load_sprite_font_resource);
        Orvane::set_font_size_offset(0.0f);
    }
    void TearDown() override
    {
        // The fonts' textures belong to the GL context, so they go before the base takes it down.
        resources.clear_resources();
        // The offset is global and outlives the test.
        Orvane::set_font_size_offset(2.0f);
        GLContextFixture::TearDown();
    }

    float line_height()
    {
        // Asks the manager anew at each call, which loads the font again if a switch has dropped
        // it. The -1 makes a failed load fail the first height check.
        auto* font = dynamic_cast<Orvane::SpriteFont*>(resources.get_font("ui", 16));
        return font != nullptr ? font->get_line_height() : -1.0f;
    }

    TestSupport::TempFolder temp;
    Orvane::ResourceManager resources;
};
} // namespace

TEST_F(LocalizationGLTest, JapaneseRebuildsTheFontsLargerAndLeavingItRebuildsThemBack)
{
    Localization localization; // starts in "english"
    const float english = line_height();
    ASSERT_GT(english, 0.0f);
    // Counted after line_height() has loaded the font, so that the font's own texture is included;
    // the switch to Japanese must take away exactly that one.
    const int textures = resources.get_resource_count(Orvane::ResourceType_Texture);
    Orvane::Font caption("ui", 16); // a text that lives across the switch

    localization.set_language("french"); // neither side is japanese: the fonts stay
    EXPECT_EQ(resources.get_resource_count(Orvane::ResourceType_Font), 1);

    localization.set_language("japanese");
    // The switch just drops the fonts; the next request builds them, here at 16 + 2.
    EXPECT_EQ(resources.get_resource_count(Orvane::ResourceType_Font), 0);
    EXPECT_EQ(resources.get_resource_count(Orvane::ResourceType_Texture), textures - 1);
    EXPECT_FLOAT_EQ(Orvane::get_font_size_offset(), 2.0f);
    EXPECT_FLOAT_EQ(line_height(), english + 2.0f);
    EXPECT_FLOAT_EQ(caption.get_line_height(), english + 2.0f);

    localization.set_language("english");
    EXPECT_FLOAT_EQ(Orvane::get_font_size_offset(), 0.0f);
    EXPECT_FLOAT_EQ(line_height(), english);
    EXPECT_EQ(resources.get_resource_count(Orvane::ResourceType_Font), 1);
}

TEST_F(LocalizationGLTest, TheQuestionBoxIsReleasedWhenTheFontsAreRebuilt)
{
    Localization localization;
    GameDialogBox* box = GameDialogBox::get_instance();
    ASSERT_NE(box, nullptr);

    localization.set_language("french");
    EXPECT_EQ(GameDialogBox::instance, box);

    // The box keeps texts in the old fonts: the next question builds it anew.
    localization.set_language("japanese");
    EXPECT_EQ(GameDialogBox::instance, nullptr);
    EXPECT_NE(GameDialogBox::get_instance(), nullptr);
    // TearDown does not release this box, so the test does.
    GameDialogBox::release_instance();
}

TEST_F(LocalizationGLTest, TheLoadDialogIsReleasedOnASwitchToOrFromJapanese)
{
    struct Case
    {
        const char* from;
        const char* to;
        bool released;
    };
    const Case cases[] = {
        {"english", "japanese", true},
        {"japanese", "english", true},
        {"english", "russian", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        Localization localization;
        // The starting language is set before the dialog is made, so that just the second switch
        // can release it.
        localization.set_language(c.from);
        LoadGameDialog* dialog = LoadGameDialog::get_load_instance();
        ASSERT_NE(dialog, nullptr);
        localization.set_language(c.to);
        EXPECT_EQ(localization.current_language(), c.to);
        EXPECT_EQ(LoadGameDialog::instance, c.released ? nullptr : dialog);
        LoadGameDialog::release_load_instance();
        GameDialogBox::release_instance();
    }
}
