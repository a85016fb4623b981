// The remembered dead heroes: at most three, newest last, kept in "ghosts.sav" and read back with limits.
#include "ProfileFixture.h"
#include "game/data/LittleEndianWriter.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Murkhollow;
using namespace ProfileTesting;

namespace
{
// Records dead heroes through the profile and checks both its list in memory and the bytes of the
// ghosts file. Most tests call record, which starts a game and hands its hero over, and then read
// the file again to see what survives. Clearing the list leaves the file alone, so a clear
// followed by a read proves that the data came from disk. Refusals are judged by the captured log
// lines, which have to be emptied before each read that is counted.
class ProfileGhostsTest : public ProfileFixture
{
protected:
    std::string ghosts_path() const { return folder + "/ghosts.sav"; }

    // A dead hero of that name, with the inventory and equipment the fixture's rich game gives when asked.
    void record(const std::string& name, bool carrying)
    {
        // Either branch starts a new game, so profile->hero is a different game's hero on each
        // call, while the ghosts recorded earlier stay in the list.
        if (carrying)
            start_rich_game(1, 30);
        else
            profile->new_game(HeroClass_Shaman, "rackan", Difficulty_Hell, name, "ghostly");
        // The ghost takes its name from the hero's label, and the rich game labels its hero
        // otherwise.
        profile->hero->set_label(name);
        profile->record_ghost(profile->hero);
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const GhostData* ghost : profile->ghosts)
            found.push_back(ghost->name);
        return found;
    }

    // Reads from byte 0 in steps of four and drops a shorter tail: 10 bytes give 2 values. The
    // copy keeps the machine's byte order, so it fits the file on little-endian machines.
    std::vector<int32_t> ints_of(const std::vector<uint8_t>& bytes) const
    {
        std::vector<int32_t> values(bytes.size() / 4);
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
        return values;
    }

    // Returns every matching line rather than a flag, so a refusal logged twice fails the tests
    // that expect one.
    std::vector<std::string> refusals() const
    {
        std::vector<std::string> found;
        for (const std::string& line : logger.lines)
        {
            if (line.find("Refused ghosts file") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
};
} // namespace

TEST_F(ProfileGhostsTest, FourthGhostDropsTheOldestAndTheFileHoldsThreeNewestLast)
{
    for (const char* name : {"first", "second", "third", "fourth"})
        record(name, false);
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "third", "fourth"}));
    // The file opens with its ghost count, so the first value is 3 although four were recorded.
    EXPECT_EQ(ints_of(read_bytes(ghosts_path()))[0], 3);

    profile->clear_ghosts();
    profile->read_ghosts();
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "third", "fourth"}));
    const GhostData& newest = *profile->ghosts.back();
    EXPECT_EQ(newest.dungeon_name, "rackan");
    EXPECT_EQ(newest.difficulty, Difficulty_Hell);
    EXPECT_EQ(newest.hero_class, HeroClass_Shaman);
    EXPECT_EQ(newest.level, 1);
    // No floor has been entered since new_game, and the ghost keeps that as -1.
    EXPECT_EQ(newest.floor, -1);
    EXPECT_TRUE(refusals().empty());
}

TEST_F(ProfileGhostsTest, TakingTheOnlyGhostDeletesTheFileAndPeekingAtNoneChangesNothing)
{
    EXPECT_EQ(profile->take_ghost(false), nullptr);
    EXPECT_EQ(profile->take_ghost(true), nullptr);
    EXPECT_FALSE(std::filesystem::exists(ghosts_path()));

    record("only", false);
    ASSERT_TRUE(std::filesystem::exists(ghosts_path()));
    // With false the ghost stays in the list, which still owns it, so this pointer must not be
    // deleted.
    GhostData* peeked = profile->take_ghost(false);
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(profile->ghosts.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(ghosts_path()));

    // With true the ghost leaves the list and belongs to the caller, hence the unique_ptr. It is
    // the same object as the one peeked at, not a copy.
    std::unique_ptr<GhostData> taken(profile->take_ghost(true));
    EXPECT_EQ(taken.get(), peeked);
    EXPECT_EQ(taken->name, "only");
    EXPECT_TRUE(profile->ghosts.empty());
    // Taking the last ghost removes the file instead of writing one with a count of 0.
    EXPECT_FALSE(std::filesystem::exists(ghosts_path()));
}

TEST_F(ProfileGhostsTest, HeroWithNothingWritesTwoZerosForInventoryAndEquipment)
{
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Bare", "bare");
    // unequip hands the item over to the caller, so it is deleted here; deleting null for an empty
    // slot does nothing.
    for (int slot = 0; slot < EQUIPMENT_SLOT_COUNT; ++slot)
        delete profile->hero->equipment->unequip(slot);
    profile->hero->abilities.clear();
    profile->record_ghost(profile->hero);
    const std::vector<int32_t> values = ints_of(read_bytes(ghosts_path()));
    // Fatal, because with fewer than three values the unsigned size() - 3 below would wrap around.
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values[values.size() - 3], 0) << "no abilities";
    EXPECT_EQ(values[values.size() - 2], 0) << "no inventory";
    EXPECT_EQ(values[values.size() - 1], 0) << "no equipment";
}

TEST_F(ProfileGhostsTest, EquipmentReadsBackAtItsIndexAndInventoryAtTheOrigin)
{
    record("carrier", true);
    const Hero& hero = *profile->hero;
    ASSERT_EQ(equipment_props(hero).size(), 3u);
    profile->clear_ghosts();
    profile->read_ghosts();
    ASSERT_EQ(profile->ghosts.size(), 1u);
    const GhostData& ghost = *profile->ghosts[0];
    EXPECT_EQ(ghost.name, "carrier");
    EXPECT_EQ(ghost.dungeon_name, "custom");
    EXPECT_EQ(ghost.level, 7);
    EXPECT_EQ(ghost.gold, 2345);
    EXPECT_EQ(ghost.floor, 0);
    EXPECT_EQ(ghost.difficulty, Difficulty_Hard);
    EXPECT_EQ(ghost.hero_class, HeroClass_Wizard);
    for (int stat = 0; stat < GhostData::STAT_COUNT; ++stat)
        EXPECT_EQ(ghost.stats[stat], hero.base_stats[stat]);
    ASSERT_EQ(ghost.abilities.size(), hero.abilities.size());
    for (size_t i = 0; i < ghost.abilities.size(); ++i)
        EXPECT_EQ(ghost.abilities[i], hero.abilities[i].ability);

    std::vector<ItemProp> carried = inventory_props(inventory);
    ASSERT_EQ(carried.size(), 4u);
    // A ghost does not keep where an item lay in the inventory, so the expected items are moved to
    // (0, 0) before the comparison.
    for (ItemProp& item : carried)
        item.slot = Orvane::Vector2<int>(0, 0);
    EXPECT_EQ(describe_items(ghost.inventory), describe_items(carried));
    std::vector<ItemProp> equipment = equipment_props(hero);
    // Worn items come back numbered by their place in the list, not by the slot they were worn in:
    // three items get x = 0, 1 and 2.
    for (size_t i = 0; i < equipment.size(); ++i)
        equipment[i].slot = Orvane::Vector2<int>(static_cast<int>(i), 0);
    EXPECT_EQ(describe_items(ghost.equipment), describe_items(equipment));
    // If the third item were really worn in slot 2, its slot and its index would agree and the
    // check above could not tell them apart.
    EXPECT_NE(equipment_props(hero)[2].slot.x, 2) << "the fixture wears something past the first slots";
}

TEST_F(ProfileGhostsTest, UnknownAbilitiesAreDroppedWhenRead)
{
    record("forgetful", false);
    Ability forgotten;
    forgotten.name = "forgotten_art";
    Ability* known = database.abilities.begin()->second;
    // The local ability is not in the database, so its name is written to the file but finds
    // nothing when read.
    profile->ghosts.back()->abilities = {&forgotten, known};
    profile->write_ghosts();
    // Reading replaces the list rather than adding to it: one ghost is expected though the list
    // was not cleared first.
    profile->read_ghosts();
    ASSERT_EQ(profile->ghosts.size(), 1u);
    EXPECT_EQ(profile->ghosts[0]->abilities, std::vector<Ability*>{known});
}

TEST_F(ProfileGhostsTest, DamagedFilesAreRefusedWithOneLineAndLeaveNoGhost)
{
    record("valid", false);
    const std::vector<uint8_t> valid = read_bytes(ghosts_path());
    // Each call damages a fresh copy of the valid file, so the cases do not build on each other.
    const auto with_int = [&valid](size_t offset, int32_t value)
    {
        std::vector<uint8_t> bytes = valid;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Count, dungeon name "rackan" (4 + 6), name "valid" (4 + 5), five numbers, the stat count, the first index.
    const size_t stat_count = 4 + 10 + 9 + 5 * 4;
    // A count of one ghost, then a string of 5000 bytes where the dungeon name belongs. All its
    // bytes are present, so its length is the reason for the refusal and not a short file.
    LittleEndianWriter long_name;
    long_name.write_int32(1);
    long_name.write_string(std::string(5000, 'x'));
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case CASES[] = {
        {"four ghosts", with_int(0, 4)},
        {"a million ghosts", with_int(0, 1000000)},
        {"a negative count", with_int(0, -1)},
        {"stat index 22", with_int(stat_count + 4, 22)},
        {"stat index -1", with_int(stat_count + 4, -1)},
        {"a stat count beyond the file", with_int(stat_count, 1000000)},
        {"a 5000-byte string", long_name.get_bytes()},
        {"cut in the stats", std::vector<uint8_t>(valid.begin(), valid.begin() + 60)},
        {"cut before the equipment count", std::vector<uint8_t>(valid.begin(), valid.end() - 4)},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        write_bytes(ghosts_path(), c.bytes);
        logger.lines.clear();
        profile->read_ghosts();
        // On the first round the list still holds the ghost recorded above, so a refused read has
        // to empty it as well.
        EXPECT_TRUE(profile->ghosts.empty());
        const std::vector<std::string> lines = refusals();
        ASSERT_EQ(lines.size(), 1u);
        // rfind with position 0 matches only at the start of the line, so this tests the prefix
        // and leaves the reason after it open.
        EXPECT_EQ(lines[0].rfind("1:Refused ghosts file " + ghosts_path() + ": ", 0), 0u) << lines[0];
        EXPECT_EQ(read_bytes(ghosts_path()), c.bytes) << "the file is left alone";
    }
}

TEST_F(ProfileGhostsTest, NothingIsReadBeforeTheDatabaseExists)
{
    record("early", false);
    Database* content = Database::instance;
    Database::instance = nullptr;
    // The old profile goes first; the assignment alone would build the new one while the old one
    // still stood.
    profile.reset();
    profile = std::make_unique<Profile>();
    EXPECT_TRUE(profile->ghosts.empty());
    profile->scan_save_slots();
    EXPECT_TRUE(profile->ghosts.empty());
    // The pointer has to be back before the read below, which then finds the file untouched by the
    // attempts without a database.
    Database::instance = content;
    profile->read_ghosts();
    EXPECT_EQ(names(), std::vector<std::string>{"early"});
}
