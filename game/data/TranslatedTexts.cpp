#include "game/data/TranslatedTexts.h"

#include <cassert>
#include <iterator>

namespace Murkhollow
{
namespace
{
constexpr TranslatedText TEXTS[] = {
    {TextId_TookDamageFromEffect, "%s took %i damage from %s effect", TextStyle_Numbered, "sis"},
    {TextId_LostManaFromEffect, "%s lost %i Mana from %s effect", TextStyle_Numbered, "sis"},
};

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
    assert(id >= 0 && id < TextId_Count && "text id out of range");
    return TEXTS[id];
}

const TranslatedText* find_translated_text(const std::string& source)
{
    for (const TranslatedText& text : TEXTS)
    {
        if (source == text.source)
            return &text;
    }
    return nullptr;
}
} // namespace Murkhollow
