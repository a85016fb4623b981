#pragma once
#include <span>
#include <string>

namespace Murkhollow
{
// How a translation of a text takes its values. The program writes every source text printf-style, and the
// source is filled that way whenever no translation applies; the style says what a translation must look like.
enum TextStyle
{
    TextStyle_Printf = 0,   // a C format with the same conversions, in the same order, as the values
    TextStyle_Numbered = 1, // a numbered template: "{0}", "{1}", ... in any order, "{{" and "}}" for braces
};

// Every text that is translated and then filled with values, by the name the code uses.
enum TextId
{
    TextId_TookDamageFromEffect = 0,
    TextId_LostManaFromEffect,
    TextId_TookDamageFrom, // a target, the damage, and an attacker or item
    TextId_LostManaFromItem,
    TextId_LearnedSkill,
    TextId_SkillToLearn, // a skill book's description
    TextId_TamedFollows,
    TextId_Tamed,
    TextId_NotVeryEffective,
    TextId_SkillGave,   // a skill's label, the amount, and the stat's display name
    TextId_FailedOn,    // a status effect and its victim; the victim first in Japanese
    TextId_UsedAbility, // the ability's translated label
    TextId_Stole,       // the stolen item's label
    TextId_LostGold,
    TextId_Gained,                 // the experience a kill gave
    TextId_DidCriticalDamage,      // the attacker
    TextId_Destroyed,              // the item's label
    TextId_Disabled,               // a disarmed hazard's translated label
    TextId_Needs,                  // the label of the key a lock wants
    TextId_OmpharWeaponLine,       // the weapon word of the intro's campfire
    TextId_OmpharWeaponReply,      // the weapon word again
    TextId_StoryTitle,             // the dungeon's title on the intro's last page
    TextId_PressTheButton,         // the press-start prompt: "A", or the translated "Start"
    TextId_SearchQuestTitle,       // the quest item's label
    TextId_KillQuestTitle,         // the champion's label
    TextId_SearchQuestDescription, // the item's label, the area, the floor number
    TextId_KillQuestDescription,   // the champion's label, the area, the floor number
    TextId_GainedForQuest,         // the experience and the quest's title
    TextId_PickedUp,               // the item's label
    TextId_UsedKey,                // the key's label
    TextId_XpFromDoor,             // the experience gained
    TextId_UsedObject,             // the translated label of the object used (a teleport pad)
    TextId_Drank,                  // the item's label
    TextId_Ate,                    // the item's label
    TextId_MinimapFloor,           // the floor's number, from 1 (the minimap's title)
    TextId_TurnsLeft,              // the turns a status effect has left on the hero
    TextId_RequiresHandling,       // the translated weapon type a weapon needs the handling of
    TextId_Count,
};

// One text filled by fill_text: its source (also the translation key), its style, and one letter per value in
// order: 's' a string, 'i' an int, 'f' a floating-point number. A key source ("SKILL_TO_LEARN") holds no
// conversions: only its translations place the values, and without one the key is shown as it stands.
struct TranslatedText
{
    TextId id;
    const char* source;
    TextStyle style;
    const char* arguments;
    bool source_is_key = false;
    // For a key source: the English text filled instead when the key's translation does not fit its values.
    const char* english = nullptr;
};

// The table, in TextId order. A content checker reads it to test every language file's lines against it.
std::span<const TranslatedText> translated_texts();
const TranslatedText& translated_text(TextId id);
// Null when the source text is not in the table.
const TranslatedText* find_translated_text(const std::string& source);
} // namespace Murkhollow
