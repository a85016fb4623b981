/*
 * Loads shader text from disk through a stage whose compile() does nothing, so no driver is
 * needed. The tests check the shortened line breaks, the two different lengths, and that a failed
 * load drops earlier text and gives its file back to the pool.
 */
#include "engine/graphics/PixelShader.h"

#include "engine/core/ovFile.h"

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace Orvane;

namespace
{
// The stage as the engine holds it, without compiling (which needs a driver).
class TextOnlyShader : public PixelShader
{
public:
    bool compile() override { return false; }
};

class ShaderObjectTest : public TestSupport::PlatformFixture
{
};
} // namespace

TEST_F(ShaderObjectTest, SourceIsReadWithWindowsLineBreaksShortened)
{
    std::string path = temp / "x.ps";
    std::ofstream(path, std::ios::binary) << "void main()\r\n{\r\n}\r\n";
    TextOnlyShader shader;
    ASSERT_TRUE(shader.load_source(path));
    // The three lines take 13 + 3 + 3 = 19 bytes on disk. Dropping one carriage return from each
    // leaves 16 characters of text.
    EXPECT_EQ(shader.get_source_length(), 19); // the file's size
    EXPECT_EQ(shader.get_text_length(), 16);
    EXPECT_EQ(std::string(shader.get_source(), 16), "void main()\n{\n}\n");
    EXPECT_EQ(shader.get_source()[18], '\0');
}

TEST_F(ShaderObjectTest, AFileThatCannotBeOpenedLeavesNoSource)
{
    std::string path = temp / "y.ps";
    std::ofstream(path) << "old";
    TextOnlyShader shader;
    // A successful load comes first, so the failed one has old text to discard.
    ASSERT_TRUE(shader.load_source(path));
    EXPECT_FALSE(shader.load_source(temp / "missing.ps"));
    EXPECT_EQ(shader.get_source(), nullptr);
    EXPECT_EQ(shader.get_source_length(), 0);
    // The borrowed file went back to the pool.
    for (ovFile* file : os.get_file_pool())
        EXPECT_TRUE(file->free);
}
