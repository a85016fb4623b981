/*
 * Exercises the Linux platform layer on real files in a temporary folder, using the `os`, `temp`
 * and `logger` that the fixture supplies. Failures are checked twice, by return value and by the
 * recorded log line, whose leading digit and colon give its level. Pooled files and browsers are
 * followed through borrowing, return, release and destruction of their owner. Small builders make
 * image bytes in memory, some deliberately damaged. Those bytes go straight to decode_image, while
 * load_image takes a path and adds the logging.
 */
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/core/ovFile.h"
#include "engine/core/ovFileBrowser.h"
#include "engine/graphics/ovImage.h"
#include "support/PlatformFixture.h"
#include "support/ScopedEnv.h"
#include "support/ScopedWorkingFolder.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::PlatformFixture;
using TestSupport::ScopedEnv;

namespace
{
// Adds nothing to PlatformFixture except a suite name of its own for these tests.
class OperativeSystemLinux : public PlatformFixture
{
};

// Asks the standard library because os.folder_exists also answers true for a plain file, and so
// could not prove that a folder was made.
bool is_folder(const std::string& path)
{
    return std::filesystem::is_directory(path);
}
} // namespace

TEST_F(OperativeSystemLinux, ReportsLinuxAndIsTheInstance)
{
    EXPECT_EQ(os.get_type(), PlatformType_Linux);
    EXPECT_EQ(os.get_name(), "Linux");
    EXPECT_EQ(OperativeSystem::instance, &os);
}

TEST_F(OperativeSystemLinux, CreateFolderMakesEveryMissingFolderWhateverTheSeparator)
{
    {
        // Relative paths resolve against the working folder: run from inside the temporary folder.
        TestSupport::ScopedWorkingFolder inside(temp.path());
        // Both separators split here, giving a, a/b and a/b/c.
        EXPECT_TRUE(os.create_folder("a/b\\c"));
        EXPECT_TRUE(os.create_folder("x//y/")); // doubled and trailing separators make no empty folder names
    }

    EXPECT_TRUE(is_folder(temp / "a/b/c"));
    EXPECT_TRUE(is_folder(temp / "x/y"));
    // A backslash is an ordinary character in a Linux file name, so an unsplit path would have
    // produced one folder literally named "b\c".
    EXPECT_FALSE(std::filesystem::exists(temp / "a/b\\c"));
}

TEST_F(OperativeSystemLinux, CreateFolderKeepsAnAbsolutePathAbsolute)
{
    // If the leading slash were lost in the split, the folders would land under the working folder
    // and the absolute check below would fail.
    std::string target = temp / "one\\two/three";
    EXPECT_TRUE(os.create_folder(target));
    EXPECT_TRUE(is_folder(temp / "one/two/three"));
    // Existing folders are left alone and still count as success.
    EXPECT_TRUE(os.create_folder(temp / "one/two"));
    // An empty path asks for nothing, which is a success and not an error; the log check that
    // follows covers all the calls above.
    EXPECT_TRUE(os.create_folder(""));
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(OperativeSystemLinux, CreateFolderFailsWhereAFileBlocksThePath)
{
    std::ofstream(temp / "blocker") << "x";
    EXPECT_FALSE(os.create_folder(temp / "blocker/inner"));
    // Creation stops at the first folder that cannot be made, so the message names that prefix
    // with its trailing slash, not the whole path asked for. The text is joined without a
    // separator, relying on temp.path() ending in one.
    EXPECT_TRUE(logger.has("0:Error creating " + temp.path() + "blocker/"));
}

TEST_F(OperativeSystemLinux, ExistenceTestsAcceptFilesAndFolders)
{
    std::ofstream(temp / "file.txt") << "x";
    // Both functions are asked about both kinds of entry, since neither tells a file from a
    // folder. A caller who needs the difference cannot get it from them.
    for (const std::string& path : {temp.path(), temp / "file.txt"})
    {
        SCOPED_TRACE(path);
        EXPECT_TRUE(os.file_exists(path));
        EXPECT_TRUE(os.folder_exists(path));
    }
    EXPECT_FALSE(os.file_exists(temp / "missing"));
    EXPECT_FALSE(os.folder_exists(temp / "missing"));
}

TEST_F(OperativeSystemLinux, RenamesAndDeletesFiles)
{
    std::ofstream(temp / "old.txt") << "x";
    EXPECT_TRUE(os.rename_file(temp / "old.txt", temp / "new.txt"));
    EXPECT_FALSE(os.file_exists(temp / "old.txt"));
    EXPECT_TRUE(os.delete_file(temp / "new.txt"));
    EXPECT_FALSE(os.file_exists(temp / "new.txt"));
    // The file is already gone, so a second delete reports failure, as does the rename below with
    // its missing source.
    EXPECT_FALSE(os.delete_file(temp / "new.txt"));
    EXPECT_FALSE(os.rename_file(temp / "new.txt", temp / "other.txt"));
}

TEST_F(OperativeSystemLinux, UserDataFolderFollowsXdgThenHome)
{
    struct Case
    {
        // No value means the variable is unset for the case, which is kept apart from a variable
        // that is set but empty.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        // Ends in exactly one slash whether or not the variable did. An empty string means that no
        // folder could be determined.
        std::string expected;
    };
    const Case CASES[] = {
        {"/data/xdg", "/home/p", "/data/xdg/"},
        {"/data/xdg/", "/home/p", "/data/xdg/"},
        {std::nullopt, "/home/p", "/home/p/.local/share/"},
        {"", "/home/p/", "/home/p/.local/share/"},            // empty counts as unset
        {"relative/xdg", "/home/p", "/home/p/.local/share/"}, // relative is ignored, as XDG says
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "", ""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        // Both guards live for one pass of the loop, so no case sees the values of another.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // The logger outlives the loop passes: without this, the last case could pass on the
        // message left by the one before it.
        logger.lines.clear();
        EXPECT_EQ(os.get_user_data_folder(), c.expected);
        // Compares two truth values, so the message must appear when there is no folder and must
        // be absent when there is one.
        EXPECT_EQ(logger.has("0:Could not find Save Game Path"), c.expected.empty());
    }
}

TEST_F(OperativeSystemLinux, ResourcePathPrefersTheWorkingFolder)
{
    std::string found;
    std::string elsewhere;
    {
        TestSupport::ScopedWorkingFolder inside(temp.path());
        ASSERT_TRUE(os.create_folder("Here"));
        // Both lookups have to happen while the temporary folder is the working folder; only their
        // results leave the scope.
        found = os.get_resource_path("Here");
        elsewhere = os.get_resource_path("NotHere");
    }

    // The path comes back relative, as it was given, so it is usable only while the working folder
    // stays the same.
    EXPECT_EQ(found, "Here");
    // Not found from the working folder: the same name beside the test executable.
    std::string executable_folder = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    // Nothing here creates NotHere, so this answer is a fallback path and no promise that
    // something exists there.
    EXPECT_EQ(elsewhere, executable_folder + "NotHere");
}

TEST_F(OperativeSystemLinux, TimeStringsHaveTheirFormats)
{
    // The expression must match the whole string, so stray text on either side fails. It checks
    // the shape rather than the exact range: 29 would pass as an hour, and 60 is admitted for a
    // leap second.
    EXPECT_THAT(os.get_time_string(), testing::MatchesRegex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"));
    EXPECT_THAT(os.get_date_time_string(),
                testing::MatchesRegex("[0-9]{4}/[01][0-9]/[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9]"));
    EXPECT_GT(os.get_time(), 1700000000);
}

TEST_F(OperativeSystemLinux, PoolLendsFreeObjectsAndMakesNewOnesOnlyWhenAllAreBorrowed)
{
    ovFile* first = os.get_file();
    ovFile* second = os.get_file();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->free);
    first->return_to_pool();
    EXPECT_EQ(os.get_file(), first);
    // Three loans were served by two objects, because the returned one was lent again before a
    // third was made.
    EXPECT_EQ(os.get_file_pool().size(), 2u);

    ovFileBrowser* browser = os.get_file_browser();
    // This second browser is never returned, so after the return below `browser` is the one free
    // object and must be the next one lent.
    EXPECT_NE(os.get_file_browser(), browser);
    browser->return_to_pool();
    EXPECT_EQ(os.get_file_browser(), browser);
    EXPECT_EQ(os.get_browser_pool().size(), 2u);
}

TEST_F(OperativeSystemLinux, ReturningAFileClosesIt)
{
    ovFile* file = os.get_file();
    ASSERT_TRUE(file->open(temp / "f.bin", FileMode_Write | FileMode_Binary));
    // The pointer stays usable after the return because the pool keeps the object. A closed file
    // reports end of file and refuses writes.
    file->return_to_pool();
    EXPECT_TRUE(file->free);
    EXPECT_TRUE(file->is_eof());
    EXPECT_FALSE(file->write_byte('x'));
}

TEST_F(OperativeSystemLinux, AReleasedPooledFileIsForgotten)
{
    ovFile* file = os.get_file();
    file->release(); // deletes it; the pool must not hand it out again
    EXPECT_TRUE(os.get_file_pool().empty());
    // The new object may be placed at the old address, so it is compared with null and not with
    // `file`, which now dangles.
    EXPECT_NE(os.get_file(), nullptr);
    EXPECT_EQ(os.get_file_pool().size(), 1u);
}

// Needs its own suite name, since GoogleTest does not let TEST and TEST_F share one, and creates
// its own system so that the destructor runs inside the test.
TEST(OperativeSystemLinuxLifetime, DestructionReleasesPooledObjectsAndTellsTheirOtherListeners)
{
    // A listener that keeps a raw pointer and must drop it when the object behind it goes away.
    struct Holder : Reference
    {
        Reference* held = nullptr;
        void unlink(Reference* other) override
        {
            if (other == held)
                held = nullptr;
            // The base class still has to see the call, as the test expects the listener list to
            // be empty at the end.
            Reference::unlink(other);
        }
    };
    // Declared outside the inner block so that it outlives the system and can be inspected after
    // the notification.
    Holder holder;
    {
        OperativeSystem_Linux os;
        ovFile* file = os.get_file();
        holder.held = file;
        file->add_listener(&holder);
        // The link runs both ways: the file can notify the holder, and the holder lists the file,
        // so destruction has two records to clear.
        holder.add_listener(file);
        // Left on loan on purpose, like the file: destroying the system must cope with objects
        // that were never returned.
        os.get_file_browser();
    }
    EXPECT_EQ(holder.held, nullptr);
    EXPECT_TRUE(holder.get_listeners().empty());
    EXPECT_EQ(OperativeSystem::instance, nullptr);
}

TEST_F(OperativeSystemLinux, LoadImageGivesRgbaWhateverTheFileChannels)
{
    // One 2 x 1 picture per channel count: pixel 0 dark and half transparent where the file has alpha.
    struct Case
    {
        int channels;
        std::vector<unsigned char> bytes;
        std::vector<unsigned char> expected;
    };
    // Grey is copied to the three colours and a missing alpha becomes 255, so {10, 200} gives 10,
    // 10, 10, 255 and then 200, 200, 200, 255. Colours are not scaled by alpha: 4, 5, 6 with alpha
    // 0 keeps its values.
    const Case CASES[] = {
        {1, {10, 200}, {10, 10, 10, 255, 200, 200, 200, 255}},
        {2, {10, 128, 200, 255}, {10, 10, 10, 128, 200, 200, 200, 255}},
        {3, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 255, 4, 5, 6, 255}},
        {4, {1, 2, 3, 128, 4, 5, 6, 0}, {1, 2, 3, 128, 4, 5, 6, 0}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.channels);
        std::string path = temp / ("c" + std::to_string(c.channels) + ".png");
        // The last argument is the row length in bytes, two pixels of `channels` bytes; a result
        // of 0 means that writing failed.
        ASSERT_NE(stbi_write_png(path.c_str(), 2, 1, c.channels, c.bytes.data(), 2 * c.channels), 0);
        std::unique_ptr<ovImage> image(os.load_image(path));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->get_width(), 2);
        EXPECT_EQ(image->get_height(), 1);
        // Follows the RGBA layout in memory, so it holds even for files without an alpha channel.
        EXPECT_TRUE(image->get_has_alpha());
        EXPECT_EQ(std::vector<unsigned char>(image->get_pixels(), image->get_pixels() + 8), c.expected);
    }
}

TEST_F(OperativeSystemLinux, LoadImageOfABadFileLogsAndGivesNothing)
{
    std::ofstream(temp / "bad.png") << "not a picture";
    for (const std::string& path : {temp / "bad.png", temp / "missing.png"})
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(os.load_image(path), nullptr);
        // Undecodable and absent files give the same line. Each path differs, so a line from the
        // first pass cannot satisfy the second.
        EXPECT_TRUE(logger.has("0:Can't load image at '" + path + "'"));
    }
}

namespace
{
std::vector<uint8_t> encoded_png(int width, int height)
{
    // The cast comes first so that the whole product is computed as size_t; a 3 x 2 picture takes
    // 24 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    std::vector<uint8_t> file;
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &file, width, height, 4, pixels.data(), width * 4);
    return file;
}

// A PNG whose header claims another size (the decoder does not check the header's checksum).
std::vector<uint8_t> png_claiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> file = encoded_png(1, 1);
    // The signature, chunk length and chunk type fill bytes 0 to 15, so the width starts at 16 and
    // the height at 20, highest byte first. A width of 20000 is 0x4E20 and is stored as 00 00 4E
    // 20.
    for (int i = 0; i < 4; ++i)
    {
        file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        file[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return file;
}

// A PNG whose first data chunk states a length of 1.7 GB.
std::vector<uint8_t> png_with_lying_chunk()
{
    std::vector<uint8_t> file = encoded_png(1, 1);
    const size_t idat = 33; // signature (8) + IHDR chunk (25)
    // This is the highest byte of the big-endian chunk length, so the claim becomes at least
    // 0x6A000000 while the real data stays tiny.
    file[idat] = 0x6A;
    return file;
}

std::vector<uint8_t> encoded_jpeg(int width, int height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3, 200);
    std::vector<uint8_t> file;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size)
        {
            // The encoder delivers its output in many pieces, so each must be appended; assigning
            // would keep only the last.
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &file, width, height, 3, pixels.data(), 90);
    return file;
}

// A JPEG with one more Huffman table right after its start, whose 16 counts add up to `codes`: stb_image writes its
// code lengths into an array of 257 before it checks them.
std::vector<uint8_t> jpeg_with_huffman_codes(uint32_t codes)
{
    std::vector<uint8_t> file = encoded_jpeg(3, 2);
    // A segment length counts its own 2 bytes but not the marker. The 17 are the table id and the
    // 16 counts, so 256 codes give 275, stored as 01 13.
    const uint32_t length = 2 + 17 + codes;
    // The final 0x00 selects DC table 0. The encoder's own table of that id comes later and
    // replaces this one, so the picture still decodes.
    std::vector<uint8_t> table = {0xFF, 0xC4, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x00};
    // The longest codes first, so that up to 256 of them are a table the format allows.
    std::vector<uint8_t> counts(16, 0);
    // Starts at length 8 and wraps round to the short lengths, visiting each of the 16 counts
    // once. For 256 codes it writes 255 at length 8 and 1 at length 9. The most it can express is
    // 16 * 255 = 4080.
    for (int bits = 8; bits <= 16 + 7 && codes > 0; ++bits)
    {
        const uint32_t here = std::min<uint32_t>(codes, 255);
        counts[static_cast<size_t>((bits - 1) % 16)] = static_cast<uint8_t>(here);
        codes -= here;
    }
    table.insert(table.end(), counts.begin(), counts.end());
    // The loop has counted `codes` down, so the number of symbol bytes is recovered from `length`:
    // 275 - 2 - 17 = 256.
    table.resize(table.size() + length - 2 - 17, 0);
    // Two bytes in is just after the start-of-image marker, which must stay first.
    file.insert(file.begin() + 2, table.begin(), table.end());
    return file;
}

// Copies by length, so zeros inside the string survive, but a literal passed directly is cut at
// its first zero.
std::vector<uint8_t> bytes_of(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}
} // namespace

// Only PNG and JPEG are decoded, recognised by their first bytes whatever the file is called, and the header's
// size is judged before any pixel is: files that once overran the decoder or asked it for gigabytes are refused.
TEST_F(OperativeSystemLinux, ImagesAreDecodedOnlyAsPngOrJpegOfABoundedSize)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        int max_side;
        // An empty string means refused with some reason whose wording is not pinned down.
        const char* reason; // null: decoded
    };
    std::vector<uint8_t> tga_header(18, 0);
    tga_header[2] = 2;                            // true colour
    // TGA stores its sizes low byte first, so 00 CB reads as 0xCB00.
    tga_header[12] = 0x00, tga_header[13] = 0xCB; // 51968 wide
    tga_header[14] = 0x00, tga_header[15] = 0x51; // 20736 high
    tga_header[16] = 32;
    std::vector<uint8_t> cut_jpeg = encoded_jpeg(3, 2);
    // The cut falls inside a segment whose stated length reaches further than the 100 bytes kept.
    cut_jpeg.resize(100);
    // Every picture expected to decode is 3 x 2, because the loop checks that one size for all of
    // them.
    const Case cases[] = {
        {"a PNG", encoded_png(3, 2), 16384, nullptr},
        {"16-bit PPM", bytes_of(std::string("P6\n1 1\n65535\n") + std::string(6, '\x7f')), 16384,
         "neither PNG nor JPEG"},
        {"TGA header claiming 51968 x 20736", tga_header, 16384, "neither PNG nor JPEG"},
        {"empty file", {}, 16384, "neither PNG nor JPEG"},
        {"PNG claiming 20000 x 1", png_claiming(20000, 1), 16384, "20000x1 is beyond 16384 a side"},
        {"PNG beyond the device's largest texture", encoded_png(3, 2), 2, "3x2 is beyond 2 a side"},
        {"PNG claiming 0 x 0", png_claiming(0, 0), 16384, ""},
        {"PNG chunk longer than the file", png_with_lying_chunk(), 16384, "a PNG chunk runs past the end of the file"},
        {"JPEG signature over junk", bytes_of("\xFF\xD8\xFF junk"), 16384, ""},
        {"a JPEG", encoded_jpeg(3, 2), 16384, nullptr},
        {"a JPEG with a Huffman table of 256 codes", jpeg_with_huffman_codes(256), 16384, nullptr},
        {"a JPEG Huffman table of 257 codes", jpeg_with_huffman_codes(257), 16384,
         "a JPEG Huffman table claims 257 codes, more than 256"},
        {"a JPEG Huffman table of 4080 codes", jpeg_with_huffman_codes(16 * 255), 16384,
         "a JPEG Huffman table claims 4080 codes, more than 256"},
        {"a JPEG cut inside its tables", cut_jpeg, 16384, "a JPEG segment runs past the end of the file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string reason;
        std::unique_ptr<ovImage> image(decode_image(c.file.data(), c.file.size(), c.max_side, reason));
        if (c.reason == nullptr)
        {
            ASSERT_NE(image, nullptr) << reason;
            EXPECT_EQ(image->get_width(), 3);
            EXPECT_EQ(image->get_height(), 2);
            continue;
        }
        EXPECT_EQ(image, nullptr);
        EXPECT_FALSE(reason.empty());
        if (*c.reason != '\0')
        {
            EXPECT_EQ(reason, c.reason);
        }
    }

    // Through a file, the refusal is logged with its reason; the name does not decide the format.
    const std::string path = temp / "picture.tga";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is loaded.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(tga_header.data()), 18);
    EXPECT_EQ(os.load_image(path), nullptr);
    EXPECT_TRUE(logger.has("0:Can't load image at '" + path + "'"));
    EXPECT_TRUE(logger.has("0:Image '" + path + "': neither PNG nor JPEG"));
    const std::string jpeg = temp / "photo.png";
    const uint8_t grey[12] = {90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90, 90};
    ASSERT_NE(stbi_write_jpg(jpeg.c_str(), 2, 2, 3, grey, 90), 0);
    std::unique_ptr<ovImage> photo(os.load_image(jpeg));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->get_width(), 2);
    // The first pixel's alpha, filled in because JPEG carries none. Colours are not compared, as
    // the compression is lossy.
    EXPECT_EQ(photo->get_pixels()[3], 255);
}

TEST_F(OperativeSystemLinux, DisplayModesComeFromTheVideoSystem)
{
    // Before video starts there is no display: nothing listed, the desktop record keeps its values.
    DisplayModeCollection modes{DisplayMode(1, 2, 3)};
    // The list starts with one entry to show that the call replaces its contents and does not
    // append.
    os.list_display_modes(modes);
    EXPECT_TRUE(modes.empty());
    DisplayMode desktop(11, 22, 33);
    os.get_desktop_display_mode(desktop);
    EXPECT_EQ(desktop.width, 11);
    EXPECT_EQ(desktop.height, 22);
    // The two calls above log one line between them.
    EXPECT_EQ(logger.lines.size(), 1u);

    // SDL's dummy driver offers one 1024 x 768 display without opening any window.
    // Override: the runner exports SDL_VIDEODRIVER=x11, which outranks a plain hint.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    os.list_display_modes(modes);
    os.get_desktop_display_mode(desktop);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    // The checks wait until video is shut down and the hint reset, so a failing assertion here
    // leaves neither behind for later tests.
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1024);
    EXPECT_EQ(modes[0].height, 768);
    EXPECT_EQ(desktop.width, 1024);
    EXPECT_EQ(desktop.height, 768);
    EXPECT_EQ(desktop.refresh_rate, modes[0].refresh_rate);
}
