/*
 * Checks that asking for the save folder creates it under XDG_DATA_HOME, and that a failure to
 * create it is logged while the path is still returned.
 */
#include "game/data/SaveFolder.h"
#include "support/PlatformFixture.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Murkhollow;

namespace
{
class SaveFolderTest : public TestSupport::PlatformFixture
{
protected:
    // Initialised after the base class, whose temp it needs, and in force before the test body
    // asks for the folder.
    TestSupport::ScopedEnv data_home{"XDG_DATA_HOME", temp / "data"};
};
} // namespace

TEST_F(SaveFolderTest, CreatesTheProductFolder)
{
    const std::string expected = temp / "data/Murkhollow";
    EXPECT_EQ(get_save_folder(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // A second call finds it.
    EXPECT_EQ(get_save_folder(), expected);
    // Finding the folder already there on the second call is no fault and logs nothing either.
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(SaveFolderTest, FolderThatCannotBeMadeIsLoggedAndReturnedAllTheSame)
{
    std::filesystem::create_directories(temp / "data");
    const std::string expected = temp / "data/Murkhollow";
    {
        TestSupport::ReadOnlyFolder read_only(temp / "data");
        // Stops the test where the permissions do not bind, since the folder would then be created
        // after all.
        ASSERT_FALSE(read_only.writable());
        EXPECT_EQ(get_save_folder(), expected);
    }
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_TRUE(
        logger.has("0:Unable to create a new directory at " + expected + " , make sure you have enough privileges"));
}
