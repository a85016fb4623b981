/*
 * Keeps the counters of a running game and translates between the numbers, keys and display names
 * of the lifetime statistics. An object holds a fixed array and a map from names to counts, while
 * the static functions work from two constant tables. Those tables are tied to the enums by
 * position alone, so an entry's place is its number. Display texts go through the translation;
 * keys are handed out raw, since they have to stay the same in every language.
 */
#include "game/data/GameStatistics.h"
#include "game/data/Localization.h"

#include <algorithm>
#include <iterator>

namespace Murkhollow
{
namespace
{
// The order must follow GameCounter, as the counter's number is the index: 3 gives "Gold
// Collected".
const char* const COUNTER_NAMES[GAME_COUNTER_COUNT] = {
    "Turns",          "Walked",        "Food consumed",    "Gold Collected", "Traps triggered",
    "Objects broken", "Mouse pressed", "Quests completed", "Boss Killed",    "Ghosts Killed"};

// Keys and display names in id order; null where a statistic has no display name.
struct StatisticName
{
    const char* key;
    const char* display;
};
// A new statistic goes at the end, together with a higher STATISTIC_COUNT; inserting one earlier
// would shift the number of each entry after it. The array takes its size from the count, so a
// missing entry would still compile and leave a null key, which key_of and id_of_key do not
// expect.
const StatisticName STATISTIC_NAMES[STATISTIC_COUNT] = {
    {"NumGames", "Games Started"},
    {"LostGames", "Games Lost"},
    {"FinishEasy", "Finished in Easy"},
    {"FinishNormal", "Finished in Normal"},
    {"FinishHard", "Finished in Hard"},
    {"FinishWarrior", "Won with Warrior"},
    {"FinishAssassin", "Won with Assassin"},
    {"FinishWizard", "Won with Wizard"},
    {"FinishShaman", "Won with Shaman"},
    {"LostWarrior", "Lost with Warrior"},
    {"LostAssassin", "Lost with Assassin"},
    {"LostWizard", "Lost with Wizard"},
    {"LostShaman", "Lost with Shaman"},
    {"SoldItems", "Items sold"},
    {"PurchasedItems", "Items purchased"},
    {"GoldCollected", "Gold collected"},
    {"MonstersKilled", "Monsters Killed"},
    {"FoodConsumed", "Food Consumed"},
    {"BrokenStuff", "Stuff broken"},
    {"CompletedQuests", "Quests Completed"},
    {"StepsTaken", "Steps"},
    {"TrapsTriggered", "Traps Triggered"},
    {"BossKills", "Boss Kills"},
    {"ChestsUnlocked", "Treasure chests unlocked"},
    {"ChestsOpened", "Treasure Chests opened"},
    {"DoorsUnlocked", "Unlocked Doors"},
    {"DeathsEasy", "Lost in Easy"},
    {"DeathsNormal", "Lost in Normal"},
    {"DeathsHard", "Lost in Hard"},
    {"PlayedTime", "Played Time"},
    {"FinishHell", "Finished in Hell"},
    {"DeathsHell", "Lost in Hell"},
    {"ChooseMansion", "Games in Omphar Mansion"},
    {"ChooseRackan", "Games in Rackan"},
    {"ChooseCustom", "Games in Custom Dungeon"},
    {"PressedDeathSign", "Pressed Death Sign"},
    {"ChooseWarrior", "Plays with Warrior"},
    {"ChooseWizard", "Plays with Wizard"},
    {"ChooseAssassin", "Plays with Assassin"},
    {"ChooseShaman", "Plays with Shaman"},
    {"GhostKills", "Past Hero Kills"},
    {"ChooseTombstepper", "Plays with Tombstepper"},
    {"LostTombstepper", "Lost with Tombstepper"},
    {"FinishTombstepper", "Won with Tombstepper"},
    {"FoundSecretStash", "Found Secret Stash"},
    {"WatchedFullEnding", "Watched Full Ending"},
    {"PurchasedAllShopKeeperItems", nullptr},
    {"FinishCustomOnHard10Floors", nullptr},
    {"FinishInCustom", nullptr},
    {"FinishInRackan", nullptr},
    {"FinishInMansion", nullptr},
    {"BeatGameUnder30M", "Beat Game Under 30 minutes"},
    {"FoundTrapLoot", "Found Secret Loot"},
    {"FinishInRothar", nullptr},
    {"ChooseRothar", "Games in Rothar"},
};

bool valid_id(int id)
{
    return id >= 0 && id < STATISTIC_COUNT;
}
} // namespace

void GameStatistics::reset()
{
    std::fill(std::begin(counters), std::end(counters), 0.0f);
    for (auto& entry : named)
        entry.second = 0;
}

void GameStatistics::set_named(const std::string& key, int32_t value)
{
    named[key] = value;
}

void GameStatistics::increment_named(const std::string& key)
{
    // A name not yet in the map is inserted with 0, so its first increment gives 1.
    int32_t& value = named[key];
    // Stays at the maximum once there, since overflowing a signed integer is undefined.
    if (value < INT32_MAX)
        value++;
}

int32_t GameStatistics::named_total() const
{
    // Two entries of 2,000,000,000 add up to 4,000,000,000 here and are returned as 2,147,483,647.
    int64_t total = 0;
    for (const auto& entry : named)
        total += entry.second;
    return static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

std::string GameStatistics::counter_name(int index)
{
    if (index < 0 || index >= GAME_COUNTER_COUNT)
        return translated("Unknown");
    return translated(COUNTER_NAMES[index]);
}

std::string GameStatistics::counter_unit(int index)
{
    return index == GameCounter_Walked ? " m" : "";
}

std::string GameStatistics::key_of(int id)
{
    return valid_id(id) ? STATISTIC_NAMES[id].key : "NONE";
}

int GameStatistics::id_of_key(const std::string& key)
{
    // Unlike the display names, no key in the table is null, so each can be compared directly.
    for (int id = 0; id < STATISTIC_COUNT; id++)
        if (key == STATISTIC_NAMES[id].key)
            return id;
    // The result alone does not tell this fallback from a real match on "NumGames".
    return StatisticId_NumGames;
}

std::string GameStatistics::display_name(int id)
{
    // The range test has to come first, because the second test already indexes the table.
    if (!valid_id(id) || !STATISTIC_NAMES[id].display)
        return "??";
    return translated(STATISTIC_NAMES[id].display);
}
} // namespace Murkhollow
