/*
 * Runs the POSIX file browser over a real temporary folder and compares what it lists with the
 * names and flags put on disk. The fixture builds the folder afresh for each test, and a helper
 * walks a whole search: find_first stands on the first match, the getters describe the current
 * entry, and find_next moves on until it returns false. The other tests cover the edges of that
 * walk: no match, the state after the last entry, and a pattern without a folder.
 */
#include "engine/core/ovFileBrowser_POSIX.h"
#include "support/ScopedWorkingFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace Orvane;
using TestSupport::TempFolder;

namespace
{
struct Entry
{
    bool directory;
    bool hidden;
    bool operator==(const Entry& other) const = default;
};

// Every entry the pattern lists, by name, with its flags as the browser reports them.
std::map<std::string, Entry> list(ovFileBrowser& browser, const std::string& pattern)
{
    // Keyed by name because the order in which a folder yields its entries is not fixed.
    std::map<std::string, Entry> found;
    if (!browser.find_first(pattern))
        return found;
    std::string name = browser.get_name();
    // The first match is already current after find_first, so it is recorded before find_next is
    // asked for another.
    do
    {
        EXPECT_EQ(browser.get_name(), name);
        // emplace reports false for a name already present, so an entry listed twice fails here
        // instead of vanishing in the map.
        EXPECT_TRUE(found.emplace(name, Entry{browser.is_directory(), browser.is_hidden()}).second) << name;
    } while (browser.find_next(name));
    return found;
}

class FileBrowserPOSIX : public testing::Test
{
protected:
    FileBrowserPOSIX()
    {
        std::filesystem::create_directory(temp / "saves");
        for (const char* name : {"one.save", "two.save", "two.thumb", ".hidden.save", "notes.txt", "noext"})
            std::ofstream(temp / "saves/" + name) << "x";
        std::filesystem::create_directory(temp / "saves/old.save");
        std::filesystem::create_directory(temp / "saves/.cache");
    }

    TempFolder temp;
    ovFileBrowser_POSIX browser;
};
} // namespace

TEST_F(FileBrowserPOSIX, ListsWhatThePatternMatchesWithFlags)
{
    const Entry FILE{false, false}, FOLDER{true, false}, HIDDEN_FILE{false, true}, HIDDEN_FOLDER{true, true};
    struct Case
    {
        std::string pattern;
        std::map<std::string, Entry> expected;
    };
    const Case CASES[] = {
        {"/*.save", {{"one.save", FILE}, {"two.save", FILE}, {".hidden.save", HIDDEN_FILE}, {"old.save", FOLDER}}},
        {"\\two.*", {{"two.save", FILE}, {"two.thumb", FILE}}}, // a Windows separator before the wildcard
        {"/t?o.save", {{"two.save", FILE}}},
        {"/*",
         {{".", FOLDER},
          {"..", FOLDER},
          {"one.save", FILE},
          {"two.save", FILE},
          {"two.thumb", FILE},
          {".hidden.save", HIDDEN_FILE},
          {"notes.txt", FILE},
          {"noext", FILE},
          {"old.save", FOLDER},
          {".cache", HIDDEN_FOLDER}}},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(list(browser, temp / "saves" + c.pattern), c.expected);
    }
    // "*.*" is the Windows way of saying every entry, dots or not.
    EXPECT_EQ(list(browser, temp / "saves/*.*").size(), 10u);
}

TEST_F(FileBrowserPOSIX, NothingMatchingOrNoFolderEndsTheListing)
{
    // An existing folder without a match and a folder that is not there must look the same to the
    // caller.
    for (const std::string& pattern : {temp / "saves/*.none", temp / "missing/*"})
    {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(browser.find_first(pattern));
        // A starting value that is not empty shows that a failed find_next leaves the caller's
        // string alone.
        std::string name = "kept";
        EXPECT_FALSE(browser.find_next(name));
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(browser.get_name(), "");
        EXPECT_FALSE(browser.is_directory());
        EXPECT_FALSE(browser.is_hidden());
    }
}

TEST_F(FileBrowserPOSIX, AfterTheLastEntryTheBrowserHasNoCurrentEntry)
{
    ASSERT_TRUE(browser.find_first(temp / "saves/one.*"));
    std::string name;
    // Only one.save matches, so the first step already runs past the end.
    EXPECT_FALSE(browser.find_next(name));
    EXPECT_EQ(browser.get_name(), "");
    // A new search starts over.
    ASSERT_TRUE(browser.find_first(temp / "saves/one.*"));
    EXPECT_EQ(browser.get_name(), "one.save");
}

TEST_F(FileBrowserPOSIX, RelativePatternsListFromTheWorkingFolder)
{
    TestSupport::ScopedWorkingFolder inside(temp / "saves");
    bool found = browser.find_first("*.txt");
    std::string name = browser.get_name();
    EXPECT_TRUE(found);
    EXPECT_EQ(name, "notes.txt");
}
