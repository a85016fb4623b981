/*
 * Checks what an ability row shows: its texts, its size in the detailed and the compact form, the
 * shade while the ability cools down, and the glyph of the pad form. A case makes an ability,
 * hands it to a row through set_ability and reads the parts of the row back. The functions behind
 * the effect lines, the mana cost and the stat names are also called directly. The turns left come
 * from the hero's learned abilities, so refresh_cooldown has to follow a change there.
 */
#include "game/gui/AbilitySlot.h"
#include "engine/graphics/Font.h"
#include "game/data/Localization.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/rules/StatIndex.h"
#include "game/rules/StatModifier.h"
#include "game/rules/StatusEffect.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
class AbilitySlotTest : public HudFixture
{
protected:
    AbilitySlotTest() { burn.label = "Burn"; }

    // The amount is read by kind: Modifier_Add takes the number to add, Modifier_Multiply a
    // factor, so 1.25 is shown as + 25.0%.
    void add_operation(Ability& ability, int stat, int kind, float amount, bool affects_current = false)
    {
        StatusOperation* operation = ability.add_operation("start");
        operation->stat = stat;
        operation->kind = kind;
        operation->amount = amount;
        operation->affects_current = affects_current;
    }

    // Status effect references hold the address of this effect, so it belongs to the fixture and
    // outlives the spells made inside a case.
    StatusEffect burn;
};

TEST_F(AbilitySlotTest, TheRowDescribesASpell)
{
    // The two numbers are the cooldown and the mana cost; they come back as 5 and 12 in the lines
    // below.
    Spell* spell = make_ability("Fireball", 5, 12);
    spell->description = "Burns";
    spell->status_effects.push_back(StatusEffectRef{&burn, 0.5f, true});
    add_operation(*spell, Stat_MeleePower, Modifier_Add, 3.0f);

    AbilitySlot row(372.0f, false);
    row.set_ability(spell);
    EXPECT_EQ(row.get_name_text()->get_text(), "Fireball");
    EXPECT_EQ(row.get_description_text()->get_text(), "Burns");
    EXPECT_EQ(row.get_cooldown_line()->get_text(), "> cooldown: 5");
    EXPECT_TRUE(row.get_mana_line()->is_visible());
    EXPECT_EQ(row.get_mana_line()->get_text(), "> Mana cost: 12");
    // Status effects come before the stat operations, with a line break between entries but none
    // after the last.
    EXPECT_EQ(row.get_effects_text()->get_text(), "> Burn (Target) (50%)\n> + 3.0 Melee Power");
    EXPECT_EQ(row.get_icon()->get_scaled_size(), Vector2<float>(2.0f * ICON, 2.0f * ICON));
}

TEST_F(AbilitySlotTest, EffectLinesGiveSideChanceSignAndAmount)
{
    // A chance of -1 leaves the status effect out and a kind of -1 leaves the operation out, so a
    // case tests one sort of line by itself.
    struct Case
    {
        const char* what;
        float chance;
        bool on_target;
        int kind;
        float amount;
        bool affects_current;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The two extreme chances guard the step to a whole percentage: 1e30 is held to 100 and a NaN
    // becomes 0. Turning such a float straight into an integer would be undefined behaviour.
    const Case CASES[] = {
        {"a certain effect has no chance", 1.0f, true, -1, 0.0f, false, "> Burn (Target)"},
        {"on the user", 0.25f, false, -1, 0.0f, false, "> Burn (Self) (25%)"},
        {"a chance beyond 1 shows whole", 1e30f, true, -1, 0.0f, false, "> Burn (Target) (100%)"},
        {"a chance that is no number shows none", nan, true, -1, 0.0f, false, "> Burn (Target) (0%)"},
        {"multiplier above 1", -1.0f, true, Modifier_Multiply, 1.25f, false, "> + 25.0% Melee Power"},
        {"multiplier below 1", -1.0f, true, Modifier_Multiply, 0.8f, false, "> - 80.0% Melee Power"},
        {"multiplier 0 takes all", -1.0f, true, Modifier_Multiply, 0.0f, false, "> - 100.0% Melee Power"},
        {"a negative addition", -1.0f, true, Modifier_Add, -2.0f, false, "> - 2.0 Melee Power"},
        {"current hit points are not listed", -1.0f, true, Modifier_Add, -10.0f, true, ""},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Spell spell;
        if (c.chance != -1.0f)
            spell.status_effects.push_back(StatusEffectRef{&burn, c.chance, c.on_target});
        // Operations on the current value use the current hit points as their stat; the others use
        // Melee Power, which the expected lines name.
        if (c.kind != -1)
            add_operation(spell, c.affects_current ? Stat_CurrentHp : Stat_MeleePower, c.kind, c.amount,
                          c.affects_current);
        EXPECT_EQ(ability_effect_lines(spell), c.expected);
    }
}

TEST_F(AbilitySlotTest, OnlyAttacksAndSpellsWithACostShowTheManaLine)
{
    struct Case
    {
        const char* what;
        int kind;
        int mana_cost;
        bool shown;
    };
    const Case CASES[] = {
        {"spell", AbilityKind_Spell, 12, true},
        {"attack", AbilityKind_Attack, 4, true},
        {"attack without a cost", AbilityKind_Attack, 0, false},
        {"passive with a cost", AbilityKind_Passive, 7, false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        Spell* ability = make_ability(c.what, 1, c.mana_cost);
        // The object stays a Spell throughout and its kind is overwritten, so the mana line has to
        // go by this field and not by the C++ type.
        ability->kind = c.kind;
        AbilitySlot row(372.0f, false);
        row.set_ability(ability);
        EXPECT_EQ(row.get_mana_line()->is_visible(), c.shown);
        // The function has to agree with the line: a passive with a cost of 7 counts as costing 0.
        EXPECT_EQ(ability_mana_cost(*ability), c.shown ? c.mana_cost : 0);
    }
}

TEST_F(AbilitySlotTest, StatNamesFallBackToEnglishAndUnknown)
{
    // Covers an entry with an empty translation, which falls back to the English name, one with a
    // translation, and the word for unknown stats.
    std::ofstream(temp / "test.lang") << "<lines><line original=\"Melee Power\"></line>"
                                         "<line original=\"Vitality\">Vitalite</line>"
                                         "<line original=\"unknown\">inconnu</line></lines>";
    // stat_display_name takes no language argument, so it finds this object through shared state;
    // the object has to live until the checks are done.
    Localization language;
    ASSERT_TRUE(language.load_translation_file(temp / "test.lang"));
    EXPECT_EQ(stat_display_name(Stat_MeleePower), "Melee Power");
    EXPECT_EQ(stat_display_name(Stat_Vitality), "Vitalite");
    // An index that names no stat, too high or negative, gives the word for unknown, which is
    // itself translated.
    EXPECT_EQ(stat_display_name(22), "inconnu");
    EXPECT_EQ(stat_display_name(-1), "inconnu");
}

TEST_F(AbilitySlotTest, StatNamesWithoutALanguage)
{
    // This case makes no Localization, so the English names come back as they are.
    EXPECT_EQ(stat_display_name(22), "unknown");
    EXPECT_EQ(stat_display_name(Stat_ExtraRareFindingsPerc), "Extra Rare Findings %");
}

TEST_F(AbilitySlotTest, ACompactRowIsTheIconAndItsMargins)
{
    AbilitySlot row(372.0f, false);
    row.position = Vector2<float>(100.0f, 50.0f);
    row.set_ability(make_ability("Fire", 2, 5));
    const float detailed_height = row.get_height();
    row.detailed = false;
    // Setting detailed does not resize anything by itself; layout works out the new sizes and
    // positions.
    row.layout();
    // The icon 10 pixels into the background, 5 below it; 10 more for the row.
    EXPECT_FLOAT_EQ(row.get_background()->get_height(), 2.0f * ICON + 15.0f);
    EXPECT_FLOAT_EQ(row.get_height(), 2.0f * ICON + 15.0f + 10.0f);
    EXPECT_GT(detailed_height, 100.0f);
    // The background starts 15 pixels right of the row, at 100 + 15. The icon lies 10 further in
    // both ways, at 125 and 60.
    EXPECT_EQ(row.get_background()->position, Vector2<float>(115.0f, 50.0f));
    EXPECT_EQ(row.get_icon()->position, Vector2<float>(125.0f, 60.0f));
    EXPECT_FLOAT_EQ(row.get_width(), 372.0f);
}

TEST_F(AbilitySlotTest, ARowCoolingDownShowsTheShadeAndTheTurnsLeft)
{
    Spell* fire = make_ability("Fire", 5);
    // The row looks up the turns left among the hero's abilities, so the spell has to be learned
    // first.
    ASSERT_TRUE(hero->learn_ability(fire));
    AbilitySlot row(372.0f, false);
    row.set_depth(0.2f);
    row.set_ability(fire);
    // Ends with 0 on the same row, so the shade shown for 5 and 1 has to be hidden again.
    for (int turns : {5, 1, 0})
    {
        SCOPED_TRACE(turns);
        hero->abilities.front().cooldown = turns;
        row.refresh_cooldown();
        EXPECT_EQ(row.is_cooling_down(), turns > 0);
        EXPECT_EQ(row.get_cooldown_shade()->is_visible(), turns > 0);
        if (turns > 0)
        {
            EXPECT_EQ(row.get_cooldown_number()->get_text(), std::to_string(turns));
            // Background, shade and number go by falling depth, strictly, so that no two of them
            // share a layer.
            EXPECT_LT(row.get_cooldown_shade()->depth, row.get_background()->depth);
            EXPECT_LT(row.get_cooldown_number()->depth, row.get_cooldown_shade()->depth);
        }
    }
    // Not learned: no cooldown at all.
    row.set_ability(make_ability("Ice", 5));
    // The cooldown of 5 that belongs to the spell itself does not count here.
    row.refresh_cooldown();
    EXPECT_FALSE(row.is_cooling_down());
}

TEST_F(AbilitySlotTest, APadRowShowsItsGlyphWhileSelected)
{
    AbilitySlot row(400.0f, true);
    ASSERT_NE(row.get_choose_glyph(), nullptr);
    EXPECT_EQ(row.indent, Vector2<float>(5.0f, 0.0f));
    EXPECT_EQ(row.get_choose_glyph()->get_label()->get_text(), "CHOOSE");
    row.set_selected(true);
    // A selected pad row takes a different colour from a selected mouse row, so the two forms are
    // checked side by side.
    EXPECT_EQ(row.get_background()->color, Orvane::Color(89, 89, 44, 255));
    AbilitySlot mouse_row(400.0f, false);
    EXPECT_EQ(mouse_row.get_choose_glyph(), nullptr);
    mouse_row.set_selected(true);
    EXPECT_EQ(mouse_row.get_background()->color, Orvane::Color(33, 33, 33, 255));
}
} // namespace
