/*
 * Checks the load dialog without real drawing: the play time's text, the lines made from a save
 * slot, the preselected answer and the life of the thumbnail's texture. The fixture fills one slot
 * and takes the shared dialog; a test writes the thumbnail file if it needs one, calls show() and
 * looks at the dialog and the resource manager. The texture is registered under the file's path,
 * which is how the tests see it replaced at a new show and gone after a release.
 */
#include "game/screens/LoadGameDialog.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Font.h"
#include "game/play/Profile.h"
#include "game/screens/PlayTimeText.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
void write_thumb_bytes(const std::string& path, size_t count, uint8_t value)
{
    std::ofstream file(path, std::ios::binary);
    const std::vector<char> bytes(count, static_cast<char>(value));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(PlayTimeText, CountsWholeMinutesAndLosesNoneToRounding)
{
    struct Case
    {
        double ms;
        const char* expected;
    };
    const Case cases[] = {
        {59999.0, "0h00m"},                      // a millisecond short of a minute
        {3600000.0, "1h00m"},                    // exactly one hour
        {3660000.0, "1h01m"},                    // one hour and one minute
        {3725000.0, "1h02m"},                    // seconds are dropped
        {3900000.0, "1h05m"},                    // read 1h04m when minutes came from the fraction of an hour
        {39540000.0, "10h59m"},                  // two-digit hours
        {0.0, "0h00m"},         {-5.0, "0h00m"}, // a damaged save's time
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(play_time_text(c.ms), c.expected);
    }
    // Every exact minute of the first day reads back as itself.
    for (int minutes = 0; minutes < 24 * 60; ++minutes)
    {
        // Builds the expected text from integers alone, with the minutes padded to two digits: 65
        // gives 1h05m.
        const std::string expected =
            std::to_string(minutes / 60) + "h" + (minutes % 60 < 10 ? "0" : "") + std::to_string(minutes % 60) + "m";
        // The product is exact in a float: 60000 is 32 x 1875, and 1439 x 1875 stays below 2^24. A
        // wrong text is therefore the function's own rounding.
        ASSERT_EQ(play_time_text(static_cast<float>(minutes) * 60000.0f), expected) << minutes;
    }
}

// The dialog over the fake device of GuiInputFixture (640 x 480), its slot's thumbnail in the temporary folder.
class LoadGameDialogTest : public GuiInputFixture
{
protected:
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        slot.hero_name = "Brannoc";
        slot.level = 7;
        slot.hero_class = 1;
        slot.difficulty = 2;
        slot.floor = 0;
        // 65 minutes, shown as 1h05m.
        slot.play_time = 3900000.0f;
        // Just a path so far: no file is there until a test writes one.
        slot.thumb_path = temp.path() + "slot.thumb";
        dialog = LoadGameDialog::get_load_instance();
    }
    void TearDown() override
    {
        LoadGameDialog::release_load_instance();
        GuiInputFixture::TearDown();
    }
    void show() { dialog->show_slot(Vector2<float>(320, 240), 0.3f, slot, GameDialogBox::AnswerCallback()); }

    SaveSlotInfo slot;
    LoadGameDialog* dialog = nullptr;
};

TEST_F(LoadGameDialogTest, TheLinesDescribeTheSlot)
{
    show();
    EXPECT_EQ(dialog->level_text, "Level 7");
    EXPECT_EQ(dialog->floor_text, "Floor 1") << "floors count from 1 for the player";
    EXPECT_EQ(dialog->time_text, "Time Played: 1h05m");
    EXPECT_EQ(dialog->class_text, "Wizard");
    EXPECT_EQ(dialog->difficulty_text, "Hard");
    EXPECT_EQ(dialog->get_name(), "Brannoc");
    EXPECT_EQ(dialog->get_yes_label()->get_text(), "Load");
    EXPECT_EQ(dialog->get_no_label()->get_text(), "Cancel");
    EXPECT_TRUE(dialog->is_visible());
}

TEST_F(LoadGameDialogTest, LoadIsPreselectedAtEveryShow)
{
    show();
    EXPECT_EQ(dialog->get_selected(), DialogBox_Yes);
    EXPECT_EQ(dialog->get_marker()->position, dialog->get_yes_label()->position);
    // Leaves the selection on Cancel before closing, so that the next show has something to reset.
    // The marker is compared as well, since it could stay behind while the selected value is
    // right.
    tap_key(SDLK_RIGHT);
    EXPECT_EQ(dialog->get_selected(), DialogBox_No);
    dialog->close();
    show();
    EXPECT_EQ(dialog->get_selected(), DialogBox_Yes);
    EXPECT_EQ(dialog->get_marker()->position, dialog->get_yes_label()->position);
}

TEST_F(LoadGameDialogTest, ThumbnailFilesAreReadUpToOnePictureAndWhiteBeyond)
{
    std::vector<uint8_t> pixels;
    EXPECT_FALSE(LoadGameDialog::read_thumbnail_pixels(temp.path() + "missing.thumb", pixels));
    EXPECT_TRUE(pixels.empty());
    // A FIFO in a preview's place is refused at once, never waited on: the dialog goes on without a picture.
    const std::string fifo = temp.path() + "fifo.thumb";
    // Nobody opens the FIFO for writing, so a plain blocking open for reading would wait without
    // end.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Should the read block after all, SIGALRM ends the process after 20 seconds instead of
    // leaving the run hanging; alarm(0) below cancels it.
    alarm(20);
    EXPECT_FALSE(LoadGameDialog::read_thumbnail_pixels(fifo, pixels));
    alarm(0);
    EXPECT_TRUE(pixels.empty());

    struct Case
    {
        size_t bytes;
        size_t coloured;
    };
    // One picture is 128 x 128 x 4 = 65536 bytes. Of 70000 bytes the last 4464 are ignored, one
    // byte too few leaves one white byte, and an empty file still succeeds with a white picture,
    // unlike a missing one.
    const Case cases[] = {{100, 100}, {65535, 65535}, {65536, 65536}, {70000, 65536}, {0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        write_thumb_bytes(slot.thumb_path, c.bytes, 7);
        // The same vector serves each case, so the empty file after the full picture also shows
        // that no old bytes remain.
        ASSERT_TRUE(LoadGameDialog::read_thumbnail_pixels(slot.thumb_path, pixels));
        ASSERT_EQ(pixels.size(), static_cast<size_t>(LoadGameDialog::THUMB_BYTES));
        size_t coloured = 0;
        size_t white = 0;
        for (uint8_t byte : pixels)
        {
            coloured += byte == 7;
            white += byte == 0xFF;
        }
        EXPECT_EQ(coloured, c.coloured);
        EXPECT_EQ(white, pixels.size() - c.coloured);
    }
}

TEST_F(LoadGameDialogTest, EachShowReadsTheThumbnailAgainAndAMissingOneLeavesThePreview)
{
    write_thumb_bytes(slot.thumb_path, 100, 7);
    show();
    Orvane::Texture* first = dialog->get_thumbnail()->get_texture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(resources.find_loaded(Orvane::ResourceType_Texture, slot.thumb_path), first);
    // The picture is stored as 128 x 128, but just its top 72 rows are shown, stretched to about
    // the same proportions.
    EXPECT_EQ(dialog->get_thumbnail()->get_source_rectangle(), Orvane::Rectangle<float>(0, 0, 128, 72));
    EXPECT_FLOAT_EQ(dialog->get_thumbnail()->get_width(), 135.0f);
    EXPECT_FLOAT_EQ(dialog->get_thumbnail()->get_height(), 75.0f);
    // The box is 420 x 230 around (320, 240): the picture's top-left corner 30, 40 inside it.
    EXPECT_EQ(dialog->get_thumbnail()->position, Vector2<float>(110 + 30, 125 + 40));

    dialog->close();
    show();
    Orvane::Texture* second = dialog->get_thumbnail()->get_texture();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(resources.find_loaded(Orvane::ResourceType_Texture, slot.thumb_path), second);
    // A count tells more than comparing the two pointers, as a new texture may get the freed one's
    // address. Three would mean that the first thumbnail had stayed behind.
    EXPECT_EQ(resources.get_resource_count(Orvane::ResourceType_Texture), 2) << "the blocks and one thumbnail";

    std::remove(slot.thumb_path.c_str());
    dialog->close();
    show();
    EXPECT_EQ(dialog->get_thumbnail()->get_texture(), nullptr);
    EXPECT_EQ(resources.find_loaded(Orvane::ResourceType_Texture, slot.thumb_path), nullptr);
    EXPECT_EQ(dialog->level_text, "Level 7");
}

TEST_F(LoadGameDialogTest, ReleasingTheDialogTakesItsThumbnailOutOfTheResources)
{
    write_thumb_bytes(slot.thumb_path, 100, 7);
    show();
    // TearDown releases once more, so a release with no instance left has to be harmless. The
    // fixture's dialog pointer is stale from here on.
    LoadGameDialog::release_load_instance();
    EXPECT_EQ(LoadGameDialog::instance, nullptr);
    EXPECT_EQ(resources.find_loaded(Orvane::ResourceType_Texture, slot.thumb_path), nullptr);
}
} // namespace
