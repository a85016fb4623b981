/*
 * Numbers the achievements from 0 to 25 without gaps, so a number can index a table of
 * ACHIEVEMENT_COUNT entries. The save file and the picture names carry the number itself, so
 * renumbering an entry would attach an earned achievement to another one.
 */
#pragma once
#include <cstdint>

namespace Murkhollow
{
// The achievements, by their number in stats.sav and in the "achiev_%i_on" pictures.
enum AchievementId : int32_t
{
    Achievement_BeatGameEasy = 0,
    Achievement_BeatGameNormal = 1,
    Achievement_BeatGameHard = 2,
    Achievement_BeatGameShaman = 3,
    Achievement_BeatGameWarrior = 4,
    Achievement_BeatGameWizard = 5,
    Achievement_BeatGameAssassin = 6,
    Achievement_BeatGameIn30Minutes = 7,
    Achievement_UnlockDoor = 8,
    Achievement_UnlockChest = 9,
    Achievement_BuyAllStock = 10,
    Achievement_CompleteQuest = 11,
    Achievement_Complete50Quests = 12,
    Achievement_BeatBoss = 13,
    Achievement_Find50HiddenStash = 14,
    Achievement_Pick500kGold = 15,
    Achievement_BeatGameHell = 16,
    Achievement_ListenClosely = 17,
    Achievement_GhostFromThePast = 18,
    Achievement_BeatRackanMansion = 19,
    Achievement_BeatCustomGame = 20,
    Achievement_BeatGameTombstepper = 21,
    Achievement_BeatTheOdds = 22,
    Achievement_Beat20Bosses = 23,
    Achievement_AlternateReality = 24,
    Achievement_BeatRotharMansion = 25,
};
// Stands one above the highest number, so an achievement added as 26 raises it to 27.
constexpr int32_t ACHIEVEMENT_COUNT = 26;
} // namespace Murkhollow
