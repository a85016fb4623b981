/*
 * Feeds made-up RGB pixels to the two screen capture functions, so no graphics context is needed.
 * Both take rows bottom first and can reduce the size by skipping pixels. The TGA writer keeps the
 * row order and swaps red and blue, which the tests check in the bytes of the written file, while
 * the image maker turns the rows round so that the top comes first.
 */
#include "engine/graphics/ScreenCapture.h"

#include "engine/graphics/ovImage.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace Orvane;

namespace
{
// A file that cannot be opened gives an empty vector, which the size checks in the tests then
// catch.
std::vector<uint8_t> read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// RGB rows bottom first, as the driver hands them over; pixel (x, row) is (x, row, 7).
std::vector<uint8_t> numbered_rgb(int width, int height)
{
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int row = 0; row < height; row++)
        for (int x = 0; x < width; x++)
        {
            uint8_t* p = &rgb[(static_cast<size_t>(row) * width + x) * 3];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(row);
            p[2] = 7;
        }
    return rgb;
}

class ScreenCaptureTest : public TestSupport::PlatformFixture
{
};
} // namespace

TEST_F(ScreenCaptureTest, FullSizeScreenshotHasTheTgaHeaderAndBgrPixels)
{
    std::vector<uint8_t> rgb(800 * 600 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 255; // pure red
    std::string path = temp / "shot.tga";
    // A width and height of -1 together ask for the full size.
    ASSERT_TRUE(write_screenshot_tga(path, rgb.data(), 800, 600, -1, -1));
    std::vector<uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), 18u + 800 * 600 * 3);
    const std::vector<uint8_t> header(file.begin(), file.begin() + 18);
    // Width and height are stored low byte first: 0x20, 0x03 is 0x0320 = 800 and 0x58, 0x02 is
    // 0x0258 = 600.
    EXPECT_EQ(header, (std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x03, 0x58, 0x02, 0x18, 0x00}));
    EXPECT_EQ(file[18], 0x00);
    EXPECT_EQ(file[19], 0x00);
    EXPECT_EQ(file[20], 0xFF);
    EXPECT_EQ(file.back(), 0xFF);
}

TEST_F(ScreenCaptureTest, HalvedScreenshotHoldsEveryOtherPixelOfEveryOtherRow)
{
    std::vector<uint8_t> rgb = numbered_rgb(80, 60);
    std::string path = temp / "half.tga";
    ASSERT_TRUE(write_screenshot_tga(path, rgb.data(), 80, 60, 40, 30));
    std::vector<uint8_t> file = read_file(path);
    ASSERT_EQ(file.size(), 18u + 40 * 30 * 3);
    EXPECT_EQ(file[12], 40);
    EXPECT_EQ(file[14], 30);
    for (int row = 0; row < 30; row++)
        for (int x = 0; x < 40; x++)
        {
            // Pixel (3, 2), for example, starts at 18 + (2 * 40 + 3) * 3 = 267 and must hold
            // source pixel (6, 4), that is 7, 4, 6 in file order.
            const uint8_t* p = &file[18 + (row * 40 + x) * 3];
            ASSERT_EQ(p[0], 7) << x << "," << row; // blue first
            ASSERT_EQ(p[1], 2 * row) << x << "," << row;
            ASSERT_EQ(p[2], 2 * x) << x << "," << row;
        }
}

TEST_F(ScreenCaptureTest, BadSizesAndUnwritablePathsFailWithALogLine)
{
    std::vector<uint8_t> rgb = numbered_rgb(4, 4);
    // A -1 for only one of the two sizes is refused, and so is a size of zero.
    EXPECT_FALSE(write_screenshot_tga(temp / "a.tga", rgb.data(), 4, 4, -1, 2));
    EXPECT_FALSE(write_screenshot_tga(temp / "b.tga", rgb.data(), 4, 4, 0, 0));
    EXPECT_FALSE(write_screenshot_tga(temp / "no/such/folder/c.tga", rgb.data(), 4, 4, -1, -1));
    EXPECT_TRUE(logger.has("0:Failed to open file for screenshot dump"));
}

TEST_F(ScreenCaptureTest, ScreenImageComesTopRowFirstAtTheRequestedSize)
{
    std::vector<uint8_t> rgb = numbered_rgb(8, 6);
    std::unique_ptr<ovImage> image(make_screen_image(rgb.data(), 8, 6, 4, 3));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->get_width(), 4);
    EXPECT_EQ(image->get_height(), 3);
    EXPECT_FALSE(image->get_has_alpha());
    // The image's first row is the last row read (the top of the screen), sampled every second pixel.
    EXPECT_EQ(image->get_pixel(0, 0), Color(0, 4, 7, 255));
    // Halving six rows keeps rows 0, 2 and 4, so the top row of the image shows 4 and not 5.
    // Column 3 comes from source column 6.
    EXPECT_EQ(image->get_pixel(3, 0), Color(6, 4, 7, 255));
    EXPECT_EQ(image->get_pixel(0, 2), Color(0, 0, 7, 255));
    EXPECT_EQ(make_screen_image(rgb.data(), 8, 6, 0, 3), nullptr);
}
