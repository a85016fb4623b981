#include "game/data/SafeFileWriter.h"
#include "game/data/LittleEndianReader.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
        EXPECT_TRUE(std::filesystem::exists(SafeFileWriter::temp_path_for(path)));
        EXPECT_TRUE(file.commit());
    }
    const std::string expected("\x04\x03\x02\x01\xfe\xff\xff\xff\x00\x00\xc0\x3f\xab\x02\x00\x00\x00hi", 19);
    EXPECT_EQ(read_written_file(path), expected);
    EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::temp_path_for(path)));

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

// A block large enough to be written straight to the file keeps its place between the small writes around it.
TEST(SafeFileWriterTest, ALargeBlockKeepsItsPlaceAmongSmallWrites)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "data.sav";
    std::string block(SafeFileWriter::DIRECT_WRITE_BYTES + 3, 'x');
    for (size_t i = 0; i < block.size(); i += 997)
        block[i] = static_cast<char>('a' + i % 26);
    {
        SafeFileWriter file(path);
        file.write_text("head");
        file.write_text(block);
        file.write_text("tail");
        file.write_text(block);
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(read_written_file(path), "head" + block + "tail" + block);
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
        EXPECT_EQ(file.get_error(), "cannot write " + file.get_temp_path() + ": File too large");
    }
    EXPECT_EQ(read_written_file(path), old_contents);
    EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::temp_path_for(path)));

    // The folder cannot be written.
    {
        TestSupport::ReadOnlyFolder read_only(temp.path());
        ASSERT_FALSE(read_only.writable());
        SafeFileWriter file(path);
        EXPECT_FALSE(file.is_open());
        file.write_text("new");
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.get_error().rfind("cannot create " + file.get_temp_path() + ": ", 0), 0u) << file.get_error();
    }
    EXPECT_EQ(read_written_file(path), old_contents);

    // Dropped without a commit (a failure on the caller's side).
    {
        SafeFileWriter file(path);
        file.write_text("half");
    }
    EXPECT_EQ(read_written_file(path), old_contents);
    EXPECT_FALSE(std::filesystem::exists(SafeFileWriter::temp_path_for(path)));
}

TEST(SafeFileWriterTest, StaleTemporaryFileIsReplacedNotFollowed)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "data.sav";
    const std::string elsewhere = temp / "elsewhere.txt";
    write_file(elsewhere, "untouched");
    std::filesystem::create_symlink(elsewhere, SafeFileWriter::temp_path_for(path));
    {
        SafeFileWriter file(path);
        file.write_text("new");
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(read_written_file(path), "new");
    EXPECT_EQ(read_written_file(elsewhere), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
}

// A copy of the game killed while it wrote leaves its temporary file, named after its process id, which no later write
// takes again: the first write of the same file in a later run removes it. Only files of that file's own temporary
// names whose process is gone and whose lock no writer holds go; a live copy's file, and every other name, stay.
TEST(SafeFileWriterTest, StaleTemporaryFilesOfGoneCopiesAreRemovedAndLiveOnesKept)
{
    TestSupport::TempFolder temp;
    const std::string name = "slot.save";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string live = std::to_string(getppid());
    const std::string long_name(250, 'n');
    const size_t cut_at = 255 - gone.size() - 5; // the temporary names of long_name keep this much of it
    struct Case
    {
        std::string target;
        std::string file;
        bool locked; // a writer holds the file's lock
        bool removed;
    } const cases[] = {
        {name, name + "." + gone + ".tmp", false, true},
        {name, name + "." + live + ".tmp", false, false},
        {name, name + "." + gone + ".tmp", true, false},
        {name, "other.save." + gone + ".tmp", false, false},
        {name, name + ".0" + gone + ".tmp", false, false},
        {name, name + "." + gone + "x.tmp", false, false},
        {name, name + "." + gone + ".tmp.bak", false, false},
        {name, name + ".tmp", false, false},
        {name, name + "..tmp", false, false},
        // A target whose temporary names are cut to fit: the cut names are its own too, and no other's.
        {long_name, long_name.substr(0, cut_at) + "." + gone + ".tmp", false, true},
        {long_name, "m" + long_name.substr(1, cut_at - 1) + "." + gone + ".tmp", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file + (c.locked ? ", locked" : ""));
        // A folder of its own: a path is looked through at its first write in the program.
        const std::string folder = temp / std::to_string(&c - cases);
        std::filesystem::create_directory(folder);
        const std::string left = folder + "/" + c.file;
        write_file(left, "left");
        const int holder = c.locked ? ::open(left.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        ASSERT_TRUE(!c.locked || ::flock(holder, LOCK_EX | LOCK_NB) == 0);
        {
            SafeFileWriter file(folder + "/" + c.target);
            file.write_text("whole");
            EXPECT_TRUE(file.commit()) << file.get_error();
        }
        EXPECT_EQ(read_written_file(folder + "/" + c.target), "whole");
        EXPECT_EQ(std::filesystem::exists(left), !c.removed);
        if (holder >= 0)
            ::close(holder);
    }

    // A link of a stale name goes nowhere near what it names.
    const std::string elsewhere = temp / "elsewhere.txt";
    write_file(elsewhere, "untouched");
    std::filesystem::create_symlink(elsewhere, temp / (name + "." + gone + ".tmp"));
    EXPECT_EQ(SafeFileWriter::remove_stale_temp_files(temp / name), 0);
    EXPECT_EQ(read_written_file(elsewhere), "untouched");
}

// Every name the file system takes as a target gets a temporary name it takes too, and one of this process alone.
TEST(SafeFileWriterTest, TemporaryNamesFitAndBelongToTheProcess)
{
    TestSupport::TempFolder temp;
    const std::string pid = std::to_string(getpid());
    EXPECT_EQ(SafeFileWriter::temp_path_for(temp / "slot.save"), temp / ("slot.save." + pid + ".tmp"));
    for (size_t length : {1u, 200u, 238u, 247u, 250u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string path = temp / std::string(length, 'n');
        const std::string temp_path = SafeFileWriter::temp_path_for(path);
        EXPECT_LE(temp_path.size() - temp.path().size(), 255u);
        EXPECT_NE(temp_path, path);
        SafeFileWriter file(path);
        file.write_text("whole");
        EXPECT_TRUE(file.commit()) << file.get_error();
        EXPECT_EQ(read_written_file(path), "whole");
    }
}

// Two copies of the game saving one slot at once: whichever rename comes last, the file in place is one whole file
// of one of them, never the other's half-written one renamed into place.
TEST(SafeFileWriterTest, TwoProcessesWritingOneFileLeaveOneWholeFile)
{
    TestSupport::TempFolder temp;
    const std::string path = temp / "slot.save";
    const std::string ours(256 * 1024, 'a');
    const std::string theirs(300 * 1024, 'b');
    const auto write_many = [&path](const std::string& contents)
    {
        bool all = true;
        for (int round = 0; round < 40; ++round)
        {
            SafeFileWriter file(path);
            // In pieces, so that the other writer has every chance to come between them.
            for (size_t at = 0; at < contents.size(); at += 4096)
                file.write_bytes(contents.data() + at, std::min<size_t>(4096, contents.size() - at));
            all = file.commit() && all;
        }
        return all;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(write_many(theirs) ? 0 : 1);
    const bool ours_written = write_many(ours);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(ours_written);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string in_place = read_written_file(path);
    EXPECT_TRUE(in_place == ours || in_place == theirs) << "a file of " << in_place.size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().string(), path) << "left behind";
}
