#include "engine/core/RegularFile.h"
#include "engine/core/INI_Reader.h"
#include "engine/core/ovFile.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using TestSupport::PlatformFixture;

namespace
{
class RegularFile : public PlatformFixture
{
protected:
    // A read that blocks would hang the whole test program: the alarm turns it into a failure instead.
    RegularFile() { alarm(20); }
    ~RegularFile() override { alarm(0); }

    size_t refusals_of(const std::string& path) const
    {
        const std::string line =
            std::to_string(Orvane::LogLevel_Warning) + ":Not reading " + path + ": it is not a regular file";
        return static_cast<size_t>(std::count(logger.lines.begin(), logger.lines.end(), line));
    }
};

struct NotRegularCase
{
    const char* what;
    std::function<void(const std::string&)> make;
};

const NotRegularCase NOT_REGULAR[] = {
    {"a FIFO nobody writes to", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    {"a folder", [](const std::string& at) { ASSERT_EQ(mkdir(at.c_str(), 0700), 0); }},
    {"a link to a device that never ends",
     [](const std::string& at) { ASSERT_EQ(symlink("/dev/zero", at.c_str()), 0); }},
};
} // namespace

TEST_F(RegularFile, ReadsARegularFileUpToItsBound)
{
    std::ofstream(temp / "file", std::ios::binary) << "0123456789";
    std::vector<uint8_t> bytes;
    bool longer = true;
    ASSERT_TRUE(Orvane::read_regular_file(temp / "file", 64, bytes, &longer));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    EXPECT_FALSE(longer);

    ASSERT_TRUE(Orvane::read_regular_file(temp / "file", 4, bytes, &longer));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    EXPECT_TRUE(longer);

    // Exactly the bound: nothing more to tell.
    ASSERT_TRUE(Orvane::read_regular_file(temp / "file", 10, bytes, &longer));
    EXPECT_FALSE(longer);

    // A missing file is routine: false, and not a word.
    EXPECT_FALSE(Orvane::read_regular_file(temp / "missing", 64, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(logger.lines.empty());
}

// The read is sized by what the file tells of itself: a large file must come whole and unchanged, and a file that
// tells a size of 0 but holds bytes (the kernel's own files do) must still be read to its end.
TEST_F(RegularFile, ReadsWholeFilesWhateverSizeTheyTell)
{
    std::vector<uint8_t> written(100'003);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<uint8_t>(i * 7 + i / 256);
    std::ofstream(temp / "large", std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
    std::vector<uint8_t> bytes;
    bool longer = true;
    ASSERT_TRUE(Orvane::read_regular_file(temp / "large", 1u << 20, bytes, &longer));
    EXPECT_TRUE(bytes == written);
    EXPECT_FALSE(longer);
    ASSERT_TRUE(Orvane::read_regular_file(temp / "large", 50'000, bytes, &longer));
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), written.begin(), written.begin() + 50'000));
    EXPECT_EQ(bytes.size(), 50'000u);
    EXPECT_TRUE(longer);

    struct stat status;
    ASSERT_EQ(stat("/proc/self/status", &status), 0);
    ASSERT_EQ(status.st_size, 0);
    ASSERT_TRUE(Orvane::read_regular_file("/proc/self/status", 1u << 20, bytes, &longer));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind("Name:", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_FALSE(longer);
}

// Each reader is asked twice, as the game asks for its settings and previews again: one log line all the same.
TEST_F(RegularFile, EveryWayInRefusesWhatIsNotARegularFileWithoutWaiting)
{
    for (const NotRegularCase& c : NOT_REGULAR)
    {
        SCOPED_TRACE(c.what);
        const std::string path = temp / (std::string("thing") + std::to_string(&c - NOT_REGULAR));
        c.make(path);
        for (int round = 0; round < 2; ++round)
        {
            std::vector<uint8_t> bytes;
            EXPECT_FALSE(Orvane::read_regular_file(path, 64, bytes));
            EXPECT_EQ(Orvane::open_regular_file(path), -1);
            Orvane::INI_Reader ini;
            EXPECT_FALSE(ini.load(path));
            Orvane::ovFile* file = os.get_file();
            EXPECT_FALSE(file->open(path, Orvane::FileMode_Read | Orvane::FileMode_Binary));
            file->return_to_pool();
        }
        EXPECT_EQ(refusals_of(path), 1u);
    }
}

// Written as before where the path is a regular file or nothing yet: writing empties it, appending adds at its end.
TEST_F(RegularFile, FilesOpenForWritingAsBefore)
{
    Orvane::ovFile* file = os.get_file();
    for (const int mode : {Orvane::FileMode_Write, Orvane::FileMode_Append})
    {
        ASSERT_TRUE(file->open(temp / "written", mode | Orvane::FileMode_Binary));
        EXPECT_TRUE(file->write_int(7));
        file->close();
    }
    ASSERT_TRUE(file->open(temp / "written", Orvane::FileMode_Write | Orvane::FileMode_Binary));
    EXPECT_TRUE(file->write_int(5));
    ASSERT_TRUE(file->open(temp / "written", Orvane::FileMode_Append | Orvane::FileMode_Binary));
    EXPECT_TRUE(file->write_int(6));
    file->close();
    ASSERT_TRUE(file->open(temp / "written", Orvane::FileMode_Read | Orvane::FileMode_Binary));
    EXPECT_EQ(file->size(), 8);
    EXPECT_EQ(file->read_int(), 5);
    EXPECT_EQ(file->read_int(), 6);
    file->return_to_pool();
}

// Nor is anything but a regular file written: the open of a FIFO nobody reads would wait for ever, and a device
// would take the bytes (or, emptied, lose its own). A FIFO that someone reads gets nothing either.
TEST_F(RegularFile, EveryWayOutRefusesWhatIsNotARegularFileWithoutWaiting)
{
    std::vector<NotRegularCase> cases(std::begin(NOT_REGULAR), std::end(NOT_REGULAR));
    int reader = -1;
    cases.push_back({"a FIFO someone reads", [&reader](const std::string& at)
                     {
                         ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
                         reader = ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
                         ASSERT_GE(reader, 0);
                     }});
    for (const NotRegularCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = temp / (std::string("out") + std::to_string(&c - cases.data()));
        c.make(path);
        for (const bool empty : {true, false})
        {
            errno = 0;
            EXPECT_EQ(Orvane::open_regular_file_for_writing(path, empty), -1);
            EXPECT_EQ(errno, ENODEV);
        }
        Orvane::ovFile* file = os.get_file();
        for (const int mode : {Orvane::FileMode_Write, Orvane::FileMode_Append})
            EXPECT_FALSE(file->open(path, mode | Orvane::FileMode_Text));
        file->return_to_pool();
    }
    char byte = 0;
    // Nothing to read: the end (after the refused writers' closes) or, with no writer ever, "try again".
    EXPECT_LE(::read(reader, &byte, 1), 0) << "the FIFO's reader got a byte";
    ::close(reader);
    // Opened for writing, it is no refusal of a read: nothing is logged, which lets the log open its own file so.
    EXPECT_TRUE(logger.lines.empty());
}

// A path that cannot be opened keeps the system's reason.
TEST_F(RegularFile, WritingWhereNothingCanBeMadeTellsTheSystemsReason)
{
    errno = 0;
    EXPECT_EQ(Orvane::open_regular_file_for_writing(temp / "missing/file", true), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(temp / "missing"));
}
