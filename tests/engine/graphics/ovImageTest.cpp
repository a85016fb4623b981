/*
 * Checks the CPU-side image class pixel by pixel: copying and blending, resampling, flipping,
 * filling, resizing and sizes that make no sense. Most tests start from a numbered image whose
 * colours encode their own coordinates, so a pixel that comes from the wrong place shows up as a
 * wrong colour. Conversions from float to byte are expected to truncate, and the expected values
 * depend on that.
 */
#include "engine/graphics/ovImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orvane;

namespace
{
// A w x h image whose pixel (x, y) is (x, y, 10 * x + y, 255).
void fill_numbered(ovImage& image, int w, int h)
{
    // The size has to be set before the pixels are written, since create provides the storage.
    image.create(w, h, true);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            image.set_pixel(x, y, Color(x, y, 10 * x + y, 255));
}
} // namespace

TEST(ovImageTest, DrawImageClipsAtEveryEdge)
{
    ovImage source;
    fill_numbered(source, 4, 4);
    struct Case
    {
        int x, y;
        int first_source_x, first_source_y; // source pixel that lands on target (max(x,0), max(y,0))
        int copied;                         // pixels copied
    };
    // At (-2, -2) only the lower right 2 x 2 of the source lands on the target, which is 4 pixels
    // starting at source (2, 2). At (2, 3) two columns and one row fit, so 2. At (4, 0) everything
    // falls outside.
    const Case cases[] = {{-2, -2, 2, 2, 4}, {2, 3, 0, 0, 2}, {0, 0, 0, 0, 16}, {4, 0, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        ovImage target;
        target.create(4, 4, true);
        target.fill(Color(200, 200, 200, 255));
        target.draw_image(c.x, c.y, source, 0);
        int copied = 0;
        // The background colour does not occur in the numbered source, so a pixel that differs
        // from it was copied.
        for (int y = 0; y < 4; y++)
            for (int x = 0; x < 4; x++)
                if (target.get_pixel(x, y) != Color(200, 200, 200, 255))
                {
                    copied++;
                    EXPECT_EQ(target.get_pixel(x, y), source.get_pixel(x - c.x, y - c.y));
                }
        EXPECT_EQ(copied, c.copied);
        if (c.copied > 0)
        {
            EXPECT_EQ(target.get_pixel(std::max(c.x, 0), std::max(c.y, 0)),
                      source.get_pixel(c.first_source_x, c.first_source_y));
        }
    }
}

TEST(ovImageTest, BlendModeMixesEveryChannelByTheSourceAlpha)
{
    ovImage target, source;
    target.create(1, 1, true);
    target.fill(Color(0, 100, 255, 255));
    source.create(1, 1, true);
    source.fill(Color(255, 100, 0, 128));
    target.draw_image(0, 0, source, 1);
    // alpha: trunc(255 * (1 - 128/255) + 128 * 128/255) = 191; equal channels stay as they are.
    Color mixed = target.get_pixel(0, 0);
    EXPECT_EQ(mixed.a, 191);
    EXPECT_EQ(mixed.g, 100);
    // Red is 255 * 128/255 = 128 and blue is 255 * 127/255 = 127. Float rounding before truncation
    // can move either by one.
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.b, 127, 1);
}

TEST(ovImageTest, NearestResamplingPicksEveryOtherPixelWhenHalving)
{
    ovImage source, target;
    fill_numbered(source, 4, 4);
    target.create(2, 2, true);
    // The ratio is 4 / 2 = 2, so target positions 0 and 1 read source positions 0 and 2.
    target.resample_from(source, 0);
    EXPECT_EQ(target.get_pixel(0, 0), source.get_pixel(0, 0));
    EXPECT_EQ(target.get_pixel(1, 0), source.get_pixel(2, 0));
    EXPECT_EQ(target.get_pixel(0, 1), source.get_pixel(0, 2));
    EXPECT_EQ(target.get_pixel(1, 1), source.get_pixel(2, 2));
}

TEST(ovImageTest, NearestResamplingRepeatsPixelsWhenEnlarging)
{
    ovImage source, target;
    fill_numbered(source, 2, 1);
    target.create(5, 2, true);
    target.resample_from(source, 0);
    // Ratio 0.4: running sums 0, 0.4, 0.8, 1.2, 1.6.
    const int expected_x[5] = {0, 0, 0, 1, 1};
    for (int x = 0; x < 5; x++)
        for (int y = 0; y < 2; y++)
            EXPECT_EQ(target.get_pixel(x, y), source.get_pixel(expected_x[x], 0)) << x << "," << y;
}

TEST(ovImageTest, FlipVerticalSwapsRowsAroundTheMiddle)
{
    ovImage image;
    fill_numbered(image, 2, 3);
    image.flip_vertical();
    for (int x = 0; x < 2; x++)
    {
        EXPECT_EQ(image.get_pixel(x, 0), Color(x, 2, 10 * x + 2, 255));
        // With three rows the middle one has no partner and must stay as it is.
        EXPECT_EQ(image.get_pixel(x, 1), Color(x, 1, 10 * x + 1, 255));
        EXPECT_EQ(image.get_pixel(x, 2), Color(x, 0, 10 * x, 255));
    }
}

TEST(ovImageTest, FillsWriteExactBytes)
{
    ovImage image;
    image.create(3, 2, true);
    image.fill(Color(5, 6, 0, 1));
    for (int i = 0; i < 6; i++)
    {
        // Reads the raw buffer: four bytes per pixel in the order red, green, blue, alpha, with no
        // gap between rows.
        const uint8_t* p = image.get_pixels() + i * 4;
        EXPECT_EQ(p[0], 5);
        EXPECT_EQ(p[1], 6);
        EXPECT_EQ(p[2], 0);
        EXPECT_EQ(p[3], 1);
    }
    image.fill_rgba(1.0f, 0.5f, 0.999f, 0.0f);
    // 0.5 * 255 = 127.5 gives 127 and 0.999 * 255 = 254.745 gives 254, both truncated.
    EXPECT_EQ(image.get_pixel(2, 1), Color(255, 127, 254, 0));
}

TEST(ovImageTest, FillRectangleIsClippedToTheImage)
{
    ovImage image;
    image.create(4, 4, true);
    image.fill(Color(0, 0, 0, 0));
    // The rectangle is x, y, width, height. Columns -1 to 1 are cut to 0 and 1, and rows 2 to 6 to
    // 2 and 3, which leaves 4 pixels.
    image.fill_rectangle(Rectangle<int>(-1, 2, 3, 5), Color(9, 9, 9, 9));
    int filled = 0;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++)
        {
            bool inside = x <= 1 && y >= 2;
            EXPECT_EQ(image.get_pixel(x, y) == Color(9, 9, 9, 9), inside) << x << "," << y;
            filled += inside;
        }
    EXPECT_EQ(filled, 4);
}

TEST(ovImageTest, ResizeKeepsTheLeadingBytesWithoutRescaling)
{
    ovImage image;
    fill_numbered(image, 2, 2);
    // The buffer holds (0,0), (1,0), (0,1), (1,1) in that order. Read as one column of three, the
    // first three pixels become the rows.
    image.resize(1, 3);
    EXPECT_EQ(image.get_width(), 1);
    EXPECT_EQ(image.get_height(), 3);
    EXPECT_EQ(image.get_pixel(0, 0), Color(0, 0, 0, 255));
    EXPECT_EQ(image.get_pixel(0, 1), Color(1, 0, 10, 255));
    EXPECT_EQ(image.get_pixel(0, 2), Color(0, 1, 1, 255));
}

TEST(ovImageTest, NonsenseSizesGiveAnEmptyImage)
{
    ovImage image;
    image.create(-5, 10, true);
    EXPECT_EQ(image.get_pixels(), nullptr);
    EXPECT_EQ(image.get_width(), 0);
    image.fill(Color(1, 1, 1, 1)); // nothing to fill, nothing to crash
    ovImage target;
    target.create(2, 2, true);
    // The source has no pixels and zero width, so resampling must stop before it reads or divides
    // by that size.
    target.resample_from(image, 0); // an empty source leaves the target as it was
    target.draw_image(0, 0, image, 1);
}
