#include "game/data/SafeFileWriter.h"
#include "game/data/LittleEndianReader.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

using namespace Murkhollow;

namespace
{
std::string read_written_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Limits the size of files this process may write; writes past it fail with EFBIG instead of a signal.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_handler);
    }

private:
    rlimit previous{};
    void (*previous_handler)(int) = nullptr;
};
} // namespace

TEST(SafeFileWriterTest, WritesLittleEndianValuesAndReplacesTheFile)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "data.sav";
    write_file(path, "old contents");
    {
        SafeFileWriter file(path);
        ASSERT_TRUE(file.is_open());
        file.write_int32(0x01020304);
        file.write_int32(-2);
        file.write_float(1.5f);
        file.write_byte(0xAB);
        file.write_string("hi");
        // Nothing reaches the target before the commit.
        EXPECT_EQ(read_written_file(path), "old contents");
        EXPECT_TRUE(std::filesystem::exists(path + ".tmp"));
        EXPECT_TRUE(file.commit());
    }
    const std::string expected("\x04\x03\x02\x01\xfe\xff\xff\xff\x00\x00\xc0\x3f\xab\x02\x00\x00\x00hi", 19);
    EXPECT_EQ(read_written_file(path), expected);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    LittleEndianReader reader;
    ASSERT_TRUE(reader.load_file(path));
    int32_t a = 0, b = 0;
    float f = 0.0f;
    uint8_t byte = 0;
    std::string text;
    ASSERT_TRUE(reader.read_int32(a) && reader.read_int32(b) && reader.read_float(f) && reader.read_byte(byte) &&
                reader.read_string(text));
    EXPECT_EQ(a, 0x01020304);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(text, "hi");
    EXPECT_TRUE(reader.at_end());
}

TEST(SafeFileWriterTest, AnyFailureKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "data.sav";
    const std::string old_contents = "old contents that must survive";
    const std::string big(64 * 1024, 'x');

    // The disk fills up in the middle of the file.
    write_file(path, old_contents);
    {
        ScopedFileSizeLimit limit(1000);
        SafeFileWriter file(path);
        ASSERT_TRUE(file.is_open());
        file.write_text(big);
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(read_written_file(path), old_contents);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // The folder cannot be written.
    {
        TestSupport::ReadOnlyFolder read_only(temp.path());
        ASSERT_FALSE(read_only.writable());
        SafeFileWriter file(path);
        EXPECT_FALSE(file.is_open());
        file.write_text("new");
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(read_written_file(path), old_contents);

    // Dropped without a commit (a failure on the caller's side).
    {
        SafeFileWriter file(path);
        file.write_text("half");
    }
    EXPECT_EQ(read_written_file(path), old_contents);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SafeFileWriterTest, StaleTemporaryFileIsReplacedNotFollowed)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "data.sav";
    const std::string elsewhere = temp / "elsewhere.txt";
    write_file(elsewhere, "untouched");
    std::filesystem::create_symlink(elsewhere, path + ".tmp");
    {
        SafeFileWriter file(path);
        file.write_text("new");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(read_written_file(path), "new");
    EXPECT_EQ(read_written_file(elsewhere), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
}
