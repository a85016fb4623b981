/*
 * Draws the load dialog for real and reads the pixels back, to see that a slot's thumbnail file
 * ends up in its box in the frame. The test writes a raw picture, hands its path over inside the
 * slot, draws the dialog alone and samples the result, then rewrites the file and shows the dialog
 * again. The dialog is one shared instance, so it is released after the test.
 */
#include "game/screens/LoadGameDialog.h"
#include "game/play/Profile.h"
#include "tests/game/gui/GuiGLFixture.h"

#include <fstream>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The preview centred at (320, 240): its 420 x 230 frame spans 110..530 x 125..355, so the thumbnail's box is
// 135 x 75 from (140, 165).
class LoadGameDialogGLTest : public GuiGLFixture
{
protected:
    void TearDown() override
    {
        // Goes before the base's teardown, because releasing the dialog also takes its thumbnail
        // out of the resources.
        LoadGameDialog::release_load_instance();
        GuiGLFixture::TearDown();
    }
    // A 128-wide picture whose top `rows` rows have the colour, the rest black.
    static void write_thumb(const std::string& path, int rows, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> bytes(LoadGameDialog::THUMB_BYTES, 0);
        for (int i = 0; i < LoadGameDialog::THUMB_SIZE * LoadGameDialog::THUMB_SIZE; ++i)
        {
            // The integer division gives the row: with 72 rows, pixel 9215 is the last of row 71
            // and coloured, pixel 9216 starts row 72 and is black.
            const bool coloured = i / LoadGameDialog::THUMB_SIZE < rows;
            bytes[i * 4 + 0] = coloured ? r : 0;
            bytes[i * 4 + 1] = coloured ? g : 0;
            bytes[i * 4 + 2] = coloured ? b : 0;
            bytes[i * 4 + 3] = 255;
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(LoadGameDialogGLTest, TheThumbnailsTopRowsFillItsBoxInTheFrame)
{
    SaveSlotInfo slot;
    slot.thumb_path = temp_path("red.thumb");
    write_thumb(slot.thumb_path, 72, 255, 0, 0);
    LoadGameDialog* dialog = LoadGameDialog::get_load_instance();
    dialog->show_slot(Vector2<float>(320, 240), 0.3f, slot, GameDialogBox::AnswerCallback());
    draw_alone(*dialog);
    const uint32_t red = rgba(255, 0, 0);
    for (const auto& [x, y] : {std::pair{142, 167}, std::pair{273, 167}, std::pair{142, 238}, std::pair{273, 238}})
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_TRUE(pixel_near(read_pixel(x, y), red));
    }
    // The stretched edge may round a column away.
    EXPECT_GE(count_color(140, 165, 135, 75, red), 134 * 75);
    EXPECT_FALSE(pixel_near(read_pixel(137, 200), red)) << "left of the box";
    EXPECT_FALSE(pixel_near(read_pixel(200, 242), red)) << "below the box";

    // A second show reads the file again.
    write_thumb(slot.thumb_path, 72, 0, 0, 255);
    dialog->close();
    dialog->show_slot(Vector2<float>(320, 240), 0.3f, slot, GameDialogBox::AnswerCallback());
    draw_alone(*dialog);
    // The path has not changed, so a texture kept from the first show would still be red here.
    EXPECT_TRUE(pixel_near(read_pixel(200, 200), rgba(0, 0, 255)));
}
} // namespace
