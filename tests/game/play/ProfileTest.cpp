// The profile's new games, slot names, slot list, deletion, scores and user.
#include "ProfileFixture.h"
#include "engine/core/Player.h"
#include "engine/core/UserServicesManager.h"
#include "game/data/ConfigManager.h"
#include "game/play/Achievements.h"
#include "game/play/LeaderboardsAPI_File.h"
#include "support/ReadOnlyFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

using namespace Murkhollow;
using namespace ProfileTesting;

namespace
{
// Each test works on one profile and one save folder from the fixture. write_save puts real files
// in the folder, while list_slots fills just the profile's list, so the disk and the list can be
// tested apart.
class ProfileTest : public ProfileFixture
{
protected:
    // A save whose header says it was written at `date` by a hero of that name.
    void write_save(const std::string& slot, const std::string& date, const std::string& hero_name)
    {
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, hero_name, slot);
        // new_game leaves current_floor at -1 and the dungeon without floors, so the run to be
        // saved gets one floor of a single cell and stands on it.
        profile->current_floor = 0;
        dungeon.floors.push_back(new FloorDescriptor());
        dungeon.floors.back()->size = Orvane::Vector2<int>(1, 1);
        dungeon.floors.back()->grid.assign(1, 1);
        ASSERT_TRUE(profile->save_game());
        std::vector<uint8_t> bytes = read_bytes(slot_path(slot));
        // The date is the second field, after the version; every date written here has the same length.
        ASSERT_EQ(date.size(), 19u);
        // Bytes 0 to 3 hold the version and 4 to 7 the date's length, so its text fills 8 to 26.
        // That length is not rewritten, so a date of another size would break the fields behind
        // it.
        std::copy(date.begin(), date.end(), bytes.begin() + 8);
        write_bytes(slot_path(slot), bytes);
    }

    std::vector<std::string> listed() const
    {
        std::vector<std::string> names;
        for (const SaveSlotInfo* info : profile->save_slots)
            names.push_back(info->slot_name);
        return names;
    }

    void list_slots(const std::vector<std::string>& names)
    {
        profile->release_slot_infos();
        for (const std::string& name : names)
        {
            SaveSlotInfo* info = profile->take_slot_info();
            info->slot_name = name;
            profile->save_slots.push_back(info);
        }
    }
};

// A statistics store that knows only what the test tells it.
class StatisticsStore : public LeaderboardsAPI
{
public:
    // Reports success for every key, so the value has to decide: a key other than finished reads
    // as 0.
    bool get_stat_int(const std::string& key, int32_t* out) override
    {
        *out = key == finished ? 1 : 0;
        return true;
    }
    std::string finished;
};
} // namespace

// With an empty slot argument, new_game derives the slot name from the hero's: unwanted characters
// go, letters are lowered, at most 24 characters stay, and a 0 and the first number not in
// save_slots follow. With bobsmith00 and bobsmith01 listed, "Bob Smith" gives bobsmith02.
TEST_F(ProfileTest, NewGameSlotIsTheHerosNameWithTheFirstFreeNumber)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> taken;
        const char* hero_name;
        const char* expected;
    };
    // The 0 is a fixed character and not padding, so 10 is written 010. In "Sir_Bob-2" the 2
    // belongs to the name, and 00 follows it.
    const Case CASES[] = {
        {"blanks go and letters are lowered", {"bobsmith00", "bobsmith01"}, "Bob Smith", "bobsmith02"},
        {"the number is written after a 0",
         {"bob00", "bob01", "bob02", "bob03", "bob04", "bob05", "bob06", "bob07", "bob08", "bob09", "bob010"},
         "bob",
         "bob011"},
        {"no folder part survives", {}, "../x", "x00"},
        {"no separator survives", {}, "a/b", "ab00"},
        {"control bytes and dots go", {}, "a\x01\x1b\n.\tb", "ab00"},
        {"underscore and dash stay", {}, "Sir_Bob-2", "sir_bob-200"},
        {"nothing left gives hero", {}, "../..", "hero00"},
        {"empty gives hero", {"hero00"}, "", "hero01"},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        list_slots(c.taken);
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, c.hero_name, "");
        EXPECT_EQ(profile->slot_name, c.expected);
        EXPECT_EQ(profile->hero->get_label(), c.hero_name);
    }

    list_slots({});
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, std::string(100, 'Q'), "");
    EXPECT_EQ(profile->slot_name, std::string(24, 'q') + "00");
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Bob", "savefile_01");
    EXPECT_EQ(profile->slot_name, "savefile_01") << "a given slot is kept";
}

TEST_F(ProfileTest, HostileHeroNamesSaveInsideTheFolder)
{
    const std::string NAMES[] = {"../x", "a/b", std::string("\x7f\x01\x02/..", 6), std::string(100, 'z')};
    for (const std::string& name : NAMES)
    {
        SCOPED_TRACE(name);
        // With an empty list every name gets the number 00, so the four files can differ only by
        // what is left of the names themselves.
        profile->release_slot_infos();
        profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, name, "");
        profile->current_floor = 0;
        dungeon.floors.push_back(new FloorDescriptor());
        dungeon.floors.back()->size = Orvane::Vector2<int>(1, 1);
        dungeon.floors.back()->grid.assign(1, 1);
        ASSERT_TRUE(profile->save_game());
        EXPECT_TRUE(std::filesystem::exists(slot_path(profile->slot_name)));
        EXPECT_EQ(std::filesystem::path(slot_path(profile->slot_name)).parent_path(), folder);
    }
    // Walks the whole temporary tree and not just the save folder, so a save that landed beside it
    // is counted too. Four means one file for each name, none written over another.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
        files += entry.is_regular_file() && entry.path().extension() == ".save" ? 1 : 0;
    EXPECT_EQ(files, 4);
}

TEST_F(ProfileTest, ScanListsSaveFilesNewestFirstAndDamagedOnesAsInvalid)
{
    write_save("middle", "2021/06/15 12:00:00", "Middle");
    write_save("newest", "2023/01/01 00:00:01", "Newest");
    write_save("oldest", "1999/12/31 23:59:59", "Oldest");
    write_save("undated", "not a date at all!!", "Undated");
    std::filesystem::copy_file(slot_path("newest"), folder + "/kept.save.bak");
    std::filesystem::copy_file(slot_path("newest"), folder + "/stale.save.tmp");
    std::vector<uint8_t> cut = read_bytes(slot_path("middle"));
    // The version and the date take 27 bytes, so 30 ends inside the four-byte length of the hero
    // name: the date is whole but the name cannot be read.
    cut.resize(30);
    write_bytes(slot_path("cut"), cut);
    write_bytes(slot_path("unreadable"), read_bytes(slot_path("middle")));
    ::chmod(slot_path("unreadable").c_str(), 0);

    {
        TestSupport::ReadOnlyFolder no_privileges(folder); // also takes away root's right to read any file
        profile->scan_save_slots();
    }
    ::chmod(slot_path("unreadable").c_str(), 0644);
    const std::vector<std::string> names = listed();
    // The three dated saves, then undated, cut and unreadable. Those last three all have time 0,
    // so they tie and their order is left unchecked.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], "newest");
    EXPECT_EQ(names[1], "middle");
    EXPECT_EQ(names[2], "oldest");
    for (const SaveSlotInfo* info : profile->save_slots)
    {
        SCOPED_TRACE(info->slot_name);
        EXPECT_EQ(info->path, folder + "/" + info->slot_name + ".save");
        EXPECT_EQ(info->thumb_path, folder + "/" + info->slot_name + ".thumb");
        if (info->slot_name == "cut" || info->slot_name == "unreadable")
        {
            EXPECT_EQ(info->hero_name, "Invalid File");
            EXPECT_EQ(info->time, 0);
            EXPECT_EQ(info->level, 0);
            EXPECT_EQ(info->play_time, 0.0f);
        }
        else if (info->slot_name == "undated")
        {
            EXPECT_EQ(info->hero_name, "Undated");
            EXPECT_EQ(info->time, 0) << "a date that does not parse sorts last";
        }
        else
        {
            EXPECT_GT(info->time, 0);
            EXPECT_EQ(info->level, 1);
            EXPECT_EQ(info->difficulty, Difficulty_Normal);
        }
    }
    // tm_year counts from 1900, so 123 is 2023, and a month left at 0 is January. The header's
    // date is taken as local time, hence mktime; -1 in tm_isdst lets it settle summer time itself.
    std::tm newest{};
    newest.tm_year = 123;
    newest.tm_mday = 1;
    newest.tm_sec = 1;
    newest.tm_isdst = -1;
    EXPECT_EQ(profile->save_slots[0]->time, static_cast<int64_t>(std::mktime(&newest)));
    EXPECT_EQ(profile->save_slots[0]->hero_name, "Newest");

    std::filesystem::remove_all(folder);
    // The list still holds six entries from the scan before, so an empty result shows that they
    // are dropped even without a folder to read.
    profile->scan_save_slots();
    EXPECT_TRUE(profile->save_slots.empty()) << "a missing folder lists nothing";
}

TEST_F(ProfileTest, NewGameEmptiesTheRunAndPutsTheHeroOffTheMap)
{
    start_rich_game(2, 30);
    // These values differ from the ones new_game leaves, so each check below proves a reset and
    // not a value that was already there.
    profile->dead = true;
    profile->loaded = true;
    profile->pending_restore.inventory_open = true;
    profile->dungeon_size = DungeonSize_110;
    Hero* old_hero = profile->hero;
    old_hero->add_listener(profile.get()); // already listening: nothing doubles

    profile->new_game(HeroClass_Tombstepper, "rackan", Difficulty_Hell, "Nyx", "slot_a");
    // The profile clears its hero pointer when a hero it listens to is released, as the next test
    // shows. Replacing the old hero must still leave the new one in place.
    EXPECT_NE(profile->hero, nullptr);
    EXPECT_EQ(profile->hero->hero_class, HeroClass_Tombstepper);
    EXPECT_EQ(profile->hero->get_label(), "Nyx");
    EXPECT_EQ(profile->hero->tile.x, -1);
    EXPECT_EQ(profile->hero->tile.y, -1);
    EXPECT_FALSE(profile->hero->is_enabled());
    EXPECT_TRUE(dungeon.floors.empty());
    EXPECT_EQ(dungeon.location, nullptr);
    EXPECT_TRUE(journal.quests.empty());
    EXPECT_EQ(describe_statistics(*profile->statistics), "counters 0 0 0 0 0 0 0 0 0 0 bat=0 rat=0");
    EXPECT_EQ(profile->current_floor, -1);
    EXPECT_EQ(profile->gold.get_amount(), 0);
    EXPECT_EQ(profile->difficulty, Difficulty_Hell);
    EXPECT_EQ(profile->dungeon_size, DungeonSize_80);
    EXPECT_EQ(profile->dungeon_name, "rackan");
    EXPECT_EQ(profile->play_time, 0.0f);
    EXPECT_FALSE(profile->dead);
    EXPECT_FALSE(profile->loaded);
    EXPECT_FALSE(profile->named_by_player);
    EXPECT_FALSE(profile->pending_restore.inventory_open);
    EXPECT_EQ(profile->slot_name, "slot_a");
}

TEST_F(ProfileTest, HeroReleasedElsewhereLeavesNoHero)
{
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Hard, "Bob", "bob");
    profile->statistics->counters[GameCounter_GoldCollected] = 250.0f;
    profile->hero->total_experience = 1200;
    EXPECT_EQ(profile->compute_adventure_points(), 116);
    profile->hero->release();
    EXPECT_EQ(profile->hero, nullptr);
    // The statistics still hold 250 gold, which alone would give 20 points on Hard, so it is the
    // missing hero that makes this 0.
    EXPECT_EQ(profile->compute_adventure_points(), 0);
    EXPECT_FALSE(profile->save_game());
}

TEST_F(ProfileTest, AdventurePointsScaleByDifficulty)
{
    struct Case
    {
        int difficulty;
        float gold;
        int experience;
        int expected;
    };
    // The factor is applied in float. Gold of 3.0e38 is held at 2147483647, which becomes
    // 2147483648 as a float; times 0.8 that is 1717986944, and a tenth is 171798694, where exact
    // arithmetic would give 171798691. Experience is 0 in those rows, so the sum stays in range.
    const Case CASES[] = {
        {Difficulty_Hard, 250.0f, 1200, 116},  // trunc(1450 x 0.8) / 10
        {Difficulty_Normal, 250.9f, 1200, 87}, // the gold is truncated first: trunc(1450 x 0.6) / 10
        {Difficulty_Hell, 0.0f, 1000, 85},
        {Difficulty_Easy, 250.0f, 1200, 58}, // 0.4
        {7, 250.0f, 1200, 58},               // any other difficulty: 0.4
        {-1, 250.0f, 1200, 58},
        {Difficulty_Hard, 3.0e38f, 0, 171798694}, // the gold held at the int range, never undefined
        {Difficulty_Hard, -3.0e38f, 0, -171798694},
    };
    profile->new_game(HeroClass_Warrior, "mansion", Difficulty_Normal, "Bob", "bob");
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.difficulty);
        profile->difficulty = static_cast<Difficulty>(c.difficulty);
        profile->statistics->counters[GameCounter_GoldCollected] = c.gold;
        profile->hero->total_experience = c.experience;
        EXPECT_EQ(profile->compute_adventure_points(), c.expected);
    }
    // NaN has no integer value, so it has to count as no gold: 100 experience times 0.8 is 80, and
    // a tenth is 8.
    profile->statistics->counters[GameCounter_GoldCollected] = std::numeric_limits<float>::quiet_NaN();
    profile->hero->total_experience = 100;
    profile->difficulty = Difficulty_Hard;
    EXPECT_EQ(profile->compute_adventure_points(), 8);
}

TEST_F(ProfileTest, BeatenGameByAnyFinishStatisticOrAchievement)
{
    // has_beaten_game is static and takes no argument, so it looks up whatever store and
    // achievements exist when it is called. This test has made neither yet, and the answer is no.
    EXPECT_FALSE(Profile::has_beaten_game());
    {
        StatisticsStore store;
        for (const char* key : {"FinishEasy", "FinishNormal", "FinishHard", "FinishHell"})
        {
            SCOPED_TRACE(key);
            store.finished = key;
            EXPECT_TRUE(Profile::has_beaten_game());
        }
        // Named after a class and not a difficulty: beginning with Finish is not enough, the whole
        // key has to match.
        store.finished = "FinishWarrior";
        EXPECT_FALSE(Profile::has_beaten_game());
    }
    for (int id : {0, 1, 2, 16})
    {
        SCOPED_TRACE(id);
        // Starts from a missing file on each pass, because the loop's last line removes it;
        // otherwise progress saved for one id could answer for the next.
        Achievements achievements(temp / "stats.sav");
        EXPECT_FALSE(Profile::has_beaten_game());
        achievements.add_progress(id, achievements.get_counter(id).target);
        EXPECT_TRUE(Profile::has_beaten_game());
        std::filesystem::remove(temp / "stats.sav");
    }
    // One object gathers all the other achievements, so a single check covers them: if one of them
    // counted, the answer would be yes.
    Achievements others(temp / "stats.sav");
    for (int id = 0; id < ACHIEVEMENT_COUNT; ++id)
    {
        if (id != 0 && id != 1 && id != 2 && id != 16)
            others.add_progress(id, others.get_counter(id).target);
    }
    EXPECT_FALSE(Profile::has_beaten_game());
}

TEST_F(ProfileTest, DeleteSaveRemovesBothFilesAndRescans)
{
    write_save("first", "2021/06/15 12:00:00", "First");
    write_save("second", "2022/06/15 12:00:00", "Second");
    write_bytes(slot_path("second", ".thumb"), {1, 2, 3, 4});
    profile->scan_save_slots();
    ASSERT_EQ(listed().size(), 2u);

    // slot_name is still "second" from the last write_save, and it chooses the files to delete. It
    // is empty afterwards, which is why the next call does nothing.
    profile->delete_save();
    EXPECT_EQ(profile->slot_name, "");
    EXPECT_FALSE(std::filesystem::exists(slot_path("second")));
    EXPECT_FALSE(std::filesystem::exists(slot_path("second", ".thumb")));
    EXPECT_EQ(listed(), std::vector<std::string>{"first"});

    profile->delete_save();
    EXPECT_TRUE(std::filesystem::exists(slot_path("first"))) << "no slot: nothing happens";
    EXPECT_EQ(listed(), std::vector<std::string>{"first"});

    profile->slot_name = "first";
    // The list still shows "first" once the file is gone, so an empty list at the end proves that
    // the rescan runs even with nothing to remove.
    std::filesystem::remove(slot_path("first"));
    profile->delete_save(); // a file already gone is no fault
    EXPECT_TRUE(listed().empty());
}

TEST_F(ProfileTest, UserBindsTheSaveFolderSettingsAchievementsAndStatistics)
{
    // The services, store, achievements and settings are not handed to the profile: set_user finds
    // them on its own, so they must exist before it is called.
    Orvane::UserServicesManager services;
    auto* first = new Orvane::Player("1", "first");
    auto* second = new Orvane::Player("2", "second");
    ASSERT_TRUE(services.add_player(first));
    ASSERT_TRUE(services.add_player(second));
    LeaderboardsAPI store;
    Achievements achievements(temp / "stats.sav");
    achievements.increment(Achievement_Complete50Quests);
    ConfigManager config;
    config.language = "japanese";
    // Fills the list first, so that finding it empty after set_user means something; the file
    // stays in the folder.
    write_save("listed", "2021/06/15 12:00:00", "Listed");
    profile->scan_save_slots();
    ASSERT_FALSE(profile->save_slots.empty());

    // Without a settings file the settings in use are kept.
    auto* stranger = new Orvane::Reference();
    stranger->name = "stranger";
    profile->set_user(stranger);
    EXPECT_EQ(config.language, "japanese") << "no config.ini: nothing re-read";
    stranger->release();

    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before set_user reads it.
    std::ofstream(ConfigManager::config_path()) << "[Global]\nlanguage=english;\n";
    auto* user = new Orvane::Reference();
    // The name links a user to a player: this object is separate from the Player, yet second must
    // become current because the names agree.
    user->name = "second";
    profile->save_folder = "/elsewhere";
    profile->set_user(user);
    EXPECT_EQ(profile->user, user);
    EXPECT_EQ(profile->save_folder, folder);
    EXPECT_EQ(services.current_player, second);
    EXPECT_EQ(store.user, user);
    EXPECT_EQ(achievements.get_counter(Achievement_Complete50Quests).current, 0) << "the achievements were read again";
    EXPECT_EQ(config.language, "english") << "the settings were read again";
    EXPECT_TRUE(profile->save_slots.empty()) << "the next scan lists the user's saves";

    // Like the hero, the user can be released elsewhere, and both the profile and the store must
    // then drop their pointers.
    user->release();
    EXPECT_EQ(profile->user, nullptr);
    EXPECT_EQ(store.user, nullptr);
    profile->set_user(nullptr);
    EXPECT_EQ(profile->user, nullptr);
}
