/*
 * Keeps the fixed table of texts that take values and looks entries up by id or by source. Lookup
 * by id is a plain array index, which is right only because a compile-time check ties each entry's
 * position to its id. The table is constant and lives as long as the program, so the span,
 * references and pointers handed out stay valid.
 */
#include "game/data/TranslatedTexts.h"

#include <cassert>
#include <iterator>

namespace Murkhollow
{
namespace
{
// An entry's letters must follow its source's conversions in order: "%s took %i damage from %s" is
// "sis". A key has no conversions, so there the letters describe what its translations, and its
// English text if given, must take. Entries that leave out the last two fields are no key and have
// no English text.
constexpr TranslatedText TEXTS[] = {
    {TextId_TookDamageFromEffect, "%s took %i damage from %s effect", TextStyle_Numbered, "sis"},
    {TextId_LostManaFromEffect, "%s lost %i Mana from %s effect", TextStyle_Numbered, "sis"},
    {TextId_TookDamageFrom, "%s took %i damage from %s", TextStyle_Numbered, "sis"},
    {TextId_LostManaFromItem, "%s lost %i Mana from %s", TextStyle_Printf, "sis"},
    {TextId_LearnedSkill, "Learned skill", TextStyle_Printf, "s", true},
    {TextId_SkillToLearn, "SKILL_TO_LEARN", TextStyle_Printf, "s", true},
    {TextId_TamedFollows, "You tamed a %s. He will now follow you around.", TextStyle_Printf, "s"},
    {TextId_Tamed, "You tamed a %s", TextStyle_Printf, "s"},
    {TextId_NotVeryEffective, "You used %s on %s, it's not very effective", TextStyle_Printf, "ss"},
    {TextId_SkillGave, "%s gave %i to %s", TextStyle_Printf, "sis"},
    {TextId_FailedOn, "%s failed on %s", TextStyle_Printf, "ss"},
    {TextId_UsedAbility, "Used", TextStyle_Printf, "s", true},
    {TextId_Stole, "Stole", TextStyle_Printf, "s", true},
    {TextId_LostGold, "-%i Gold", TextStyle_Printf, "i"},
    {TextId_Gained, "Gained", TextStyle_Printf, "i", true},
    {TextId_DidCriticalDamage, "did critical damage", TextStyle_Printf, "s", true},
    {TextId_Destroyed, "Destroyed", TextStyle_Printf, "s", true},
    {TextId_Disabled, "disabled", TextStyle_Printf, "s", true},
    {TextId_Needs, "Needs", TextStyle_Printf, "s", true},
    {TextId_OmpharWeaponLine, "OMPHAR_DLG_6", TextStyle_Printf, "s", true, "Only with %s? Bold."},
    {TextId_OmpharWeaponReply, "OMPHAR_DLG_8", TextStyle_Printf, "s", true, "Trust me, %s never fails."},
    {TextId_StoryTitle, "STORY_PAGE_3_1", TextStyle_Printf, "s", true, "Before you stands %s."},
    {TextId_PressTheButton, "Press the %s button", TextStyle_Printf, "s"},
    {TextId_SearchQuestTitle, "Search", TextStyle_Printf, "s", true},
    {TextId_KillQuestTitle, "Kill %s", TextStyle_Printf, "s"},
    {TextId_SearchQuestDescription, "QUEST_SEARCH_DESCRIPTION", TextStyle_Numbered, "ssi", true},
    {TextId_KillQuestDescription, "QUEST_KILL_DESCRIPTION", TextStyle_Numbered, "ssi", true},
    {TextId_GainedForQuest, "Gained %i XP for completing quest '%s'", TextStyle_Numbered, "is"},
    {TextId_PickedUp, "You picked up [%s]", TextStyle_Printf, "s"},
    {TextId_UsedKey, "Used %s", TextStyle_Printf, "s"},
    {TextId_XpFromDoor, "%i XP from unlocking the door", TextStyle_Printf, "i"},
    {TextId_UsedObject, "You used the %s", TextStyle_Printf, "s"},
    {TextId_Drank, "You drank the %s", TextStyle_Printf, "s"},
    {TextId_Ate, "You ate the %s", TextStyle_Printf, "s"},
    {TextId_MinimapFloor, "Floor %i", TextStyle_Printf, "i"},
    {TextId_TurnsLeft, "Turns left", TextStyle_Printf, "i", true},
    {TextId_RequiresHandling, "Requires %s Handling", TextStyle_Printf, "s"},
};

// Swapping the first two entries would put id 1 at index 0 and fail the loop; leaving out the last
// entry passes the loop and fails the size comparison instead.
constexpr bool ids_follow_table_order()
{
    for (int i = 0; i < static_cast<int>(std::size(TEXTS)); ++i)
    {
        if (TEXTS[i].id != i)
            return false;
    }
    return std::size(TEXTS) == TextId_Count;
}
static_assert(ids_follow_table_order(), "every TextId has its entry, in TextId order");
} // namespace

std::span<const TranslatedText> translated_texts()
{
    return TEXTS;
}

const TranslatedText& translated_text(TextId id)
{
    // With NDEBUG defined the assert is gone, so callers must keep to ids from 0 up to but not
    // including TextId_Count.
    assert(id >= 0 && id < TextId_Count && "text id out of range");
    return TEXTS[id];
}

const TranslatedText* find_translated_text(const std::string& source)
{
    for (const TranslatedText& text : TEXTS)
    {
        // The whole source is compared, case included, so "Used" and "Used %s" find different
        // entries.
        if (source == text.source)
            return &text;
    }
    return nullptr;
}
} // namespace Murkhollow
