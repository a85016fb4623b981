/*
 * Exercises a cache that hands out one parsed reader per path through a static lookup.
 * Constructing the cache sets a global instance pointer and destroying it clears that pointer, so
 * the lookups work on whichever cache is alive. Callers get a usable reader even when the file or
 * the cache is missing.
 */
#include "game/data/GlobalIniReader.h"
#include "engine/core/INI_Reader.h"
#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Murkhollow;

namespace
{
class GlobalIniReaderTest : public TestSupport::PlatformFixture
{
protected:
    // Never passed to the lookups, which find it through the instance pointer set by its
    // constructor.
    GlobalIniReader cache;
};
} // namespace

TEST_F(GlobalIniReaderTest, EachPathIsParsedOnce)
{
    const std::string normal = temp / "menu_positions.gui";
    const std::string compact = temp / "menu_positions_compact.gui";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // lookup reads it.
    std::ofstream(normal) << "[GlobalGui]\nMiniMapSize=200\n";
    std::ofstream(compact) << "[GlobalGui]\nMiniMapSize=100\n";

    Orvane::INI_Reader* reader = GlobalIniReader::get(normal);
    EXPECT_EQ(reader->get_int("GlobalGui:MiniMapSize", 0), 200);
    // Later changes to the file are not seen: the same reader comes back.
    std::ofstream(normal) << "[GlobalGui]\nMiniMapSize=300\n";
    EXPECT_EQ(GlobalIniReader::get(normal), reader);
    EXPECT_EQ(reader->get_int("GlobalGui:MiniMapSize", 0), 200);

    Orvane::INI_Reader* compact_reader = GlobalIniReader::get(compact);
    EXPECT_NE(compact_reader, reader);
    EXPECT_EQ(compact_reader->get_int("GlobalGui:MiniMapSize", 0), 100);
    // Three lookups used two paths, and the repeated one added no entry.
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(GlobalIniReaderTest, MissingFileGivesDefaultsAndIsNotTriedAgain)
{
    const std::string path = temp / "missing.gui";
    Orvane::INI_Reader* reader = GlobalIniReader::get(path);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->get_int("GlobalGui:MiniMapSize", 42), 42);

    // The failed first lookup was cached as well, so creating the file afterwards changes nothing
    // for this path.
    std::ofstream(path) << "[GlobalGui]\nMiniMapSize=200\n";
    EXPECT_EQ(GlobalIniReader::get(path), reader);
    EXPECT_EQ(reader->get_int("GlobalGui:MiniMapSize", 42), 42);
}

// Uses no fixture, since the fixture's own cache would keep the instance pointer set.
TEST(GlobalIniReaderLifetimeTest, WithoutACacheEveryLookupGivesTheDefault)
{
    {
        GlobalIniReader cache;
        EXPECT_EQ(GlobalIniReader::instance, &cache);
    }
    EXPECT_EQ(GlobalIniReader::instance, nullptr);
    Orvane::INI_Reader* reader = GlobalIniReader::get("/nonexistent.gui");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->get_double("GlobalGui:Scale", 1.5), 1.5);
}
