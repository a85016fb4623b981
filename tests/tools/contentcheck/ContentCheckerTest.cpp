// The content checker on small resource roots written here: a sound one passes without a line, and each broken
// copy fails with a line naming the file and the entry.
#include "tools/contentcheck/ContentChecker.h"
#include "tools/contentcheck/NameTables.h"

#include "game/data/AssetsCrafter.h"

#include "support/PlatformFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

using ContentCheck::Fault;

namespace
{
namespace fs = std::filesystem;

// A resource root as file path -> contents.
using Files = std::map<std::string, std::string>;

// Writes one difficulty's element with twelve settings, all at 10. Two broken cases search this
// text, so its shape matters: experience_to_level_up has to come first, indented by two spaces,
// right after the opening tag, or the case that takes it out of hell finds nothing to replace.
std::string settings_section(const char* difficulty)
{
    std::string text = std::string("<") + difficulty + ">\n";
    for (const char* name :
         {"experience_to_level_up", "exp_required_percentage_increment_per_level", "max_levels",
          "enemies_hp_global_scale", "enemies_extra_hp_percentage_per_level", "enemies_extra_hp_per_level",
          "items_sell_value_mult", "items_buy_value_mult", "hp_restored_per_turns", "mana_restored_per_turns",
          "gold_per_floor", "booby_trapped_chance"})
        text += std::string("  <conf name=\"") + name + "\" value=\"10\"/>\n";
    return text + "</" + difficulty + ">\n";
}

// Every key of the small root with its text in the three languages.
struct Line
{
    // Written into the `original` attribute unescaped, so a key must hold no double quote,
    // ampersand or less-than sign. Percent signs and apostrophes are fine.
    const char* key;
    // The translations become element text, also unescaped. Their order here is the order of the
    // initialisers in LINES, and language_file picks one of them by column number.
    const char* english;
    const char* russian;
    const char* japanese;
};
// Used by both the Japanese dictionary and japanese_font, so the font's ranges follow these
// sentences. The case that removes HERO_BORED spells this text out again and has to change with
// it.
const char* const JAPANESE_BORED = "だれか？";
const char* const JAPANESE_ATTACKS = "%attacked%を こうげき";
// The first lines are texts filled with values, the later ones labels and descriptions that the
// content files below name by key. A printf text keeps the order of its values, as "%sは %iの マナを
// うしなった (%s)" does for name, amount and cause. A numbered text may reorder them: "{0}は {2}から {1}の
// ダメージ" puts the cause before the amount. Several broken cases search for these exact
// translations.
const Line LINES[] = {
    {"Needs", "Needs %s", "Нужен %s", "%sが ひつよう"},
    {"%s took %i damage from %s", "{0} took {1} damage from {2}", "{0} получает {1} урона: {2}",
     "{0}は {2}から {1}の ダメージ"},
    {"%s took %i damage from %s effect", "{0} took {1} damage from {2}", "{0} получает {1} урона: {2}",
     "{0}は {2}で {1}の ダメージ"},
    {"%s lost %i Mana from %s effect", "{0} lost {1} Mana from {2}", "{0} теряет {1} маны: {2}",
     "{0}は {2}で {1} マナを うしなった"},
    {"%s lost %i Mana from %s", "%s lost %i Mana from %s", "%s теряет %i маны: %s", "%sは %iの マナを うしなった (%s)"},
    {"Learned skill", "Learned %s", "Изучено: %s", "%sを おぼえた"},
    {"SKILL_TO_LEARN", "Teaches %s", "Учит: %s", "%sを おぼえられる"},
    {"You tamed a %s. He will now follow you around.", "Tamed %s. It follows you.", "%s приручен и идёт следом.",
     "%sを てなずけた。ついてくる。"},
    {"You tamed a %s", "Tamed %s", "%s приручен", "%sを てなずけた"},
    {"You used %s on %s, it's not very effective", "%s on %s: no effect", "%s на %s: без толку", "%sを %sに 使った"},
    {"%s gave %i to %s", "%s: +%i %s", "%s: +%i (%s)", "%sで +%i (%s)"},
    {"%s failed on %s", "%s failed on %s", "%s не подействовал на %s", "%sには %sが 効かなかった"},
    {"Used", "Used %s", "Использовано: %s", "%sを 使った"},
    {"Stole", "Stole %s", "Украдено: %s", "%sを 盗んだ"},
    {"-%i Gold", "-%i Gold", "-%i золота", "-%i ゴールド"},
    {"Gained", "Gained %i XP", "Получено %i опыта", "%i 経験値を 得た"},
    {"did critical damage", "%s did critical damage!", "%s наносит критический удар!", "%sの 会心の いちげき！"},
    {"Destroyed", "%s was destroyed", "Уничтожено: %s", "%sは こわれた"},
    {"disabled", "%s disabled", "Обезврежено: %s", "%sを 解除した"},
    {"OMPHAR_DLG_6", "Only with %s? Bold.", "Только с %s? Смело.", "%sだけで？"},
    {"OMPHAR_DLG_8", "Trust me, %s never fails.", "%s меня не подведёт.", "%sは うらぎらない。"},
    {"STORY_PAGE_3_1", "Before you stands %s.", "Перед вами %s.", "%sが ある。"},
    {"Press the %s button", "Press the %s button", "Нажмите кнопку %s", "%s ボタンを おしてください"},
    {"Search", "Find the %s", "Найдите: %s", "%sを 探せ"},
    {"Kill %s", "Kill %s", "Убейте: %s", "%sを たおせ"},
    {"QUEST_SEARCH_DESCRIPTION", "Find {0} in the {1} of floor {2}.", "Найдите {0}: {1}, этаж {2}.",
     "{2}かいの {1}で {0}を 探せ。"},
    {"QUEST_KILL_DESCRIPTION", "Defeat {0} in the {1} of floor {2}.", "Победите {0}: {1}, этаж {2}.",
     "{2}かいの {1}の {0}を たおせ。"},
    {"Gained %i XP for completing quest '%s'", "Gained {0} XP for quest '{1}'", "Получено {0} опыта за \"{1}\"",
     "「{1}」で {0} 経験値"},
    {"You picked up [%s]", "You picked up [%s]", "Вы подобрали [%s]", "[%s]を 拾った"},
    {"Used %s", "Used %s", "Использован ключ: %s", "%sを 使った"},
    {"%i XP from unlocking the door", "%i XP from unlocking the door", "%i опыта за открытую дверь",
     "扉を 開けて %i 経験値"},
    {"You used the %s", "You used the %s", "Вы использовали: %s", "%sを 使った"},
    {"You drank the %s", "You drank the %s", "Вы выпили: %s", "%sを のんだ"},
    {"You ate the %s", "You ate the %s", "Вы съели: %s", "%sを 食べた"},
    {"Floor %i", "Floor %i", "Этаж %i", "%iかい"},
    {"Turns left", "Turns left: %i", "Осталось ходов: %i", "のこり %i ターン"},
    {"Requires %s Handling", "Requires %s Handling", "Нужно владение: %s", "%sの あつかいが ひつよう"},
    {"RAT_LABEL", "Rat", "Крыса", "ネズミ"},
    {"KEEPER_LABEL", "Keeper", "Торговец", "商人"},
    {"WARRIOR_LABEL", "Warrior", "Воин", "戦士"},
    {"SLEEP_LABEL", "Asleep", "Сон", "ねむり"},
    {"SLEEP_TEXT", "Sleeps.", "Спит.", "ねむっている。"},
    {"HANDLING_LABEL", "Sword handling", "Владение мечом", "剣の あつかい"},
    {"HANDLING_TEXT", "Wields swords.", "Владеет мечом.", "剣を 使える。"},
    {"APPRENTICE_LABEL", "Apprentice", "Ученик", "見習い"},
    {"APPRENTICE_TEXT", "A start.", "Начало.", "はじまり。"},
    {"GOLD_LABEL", "Gold", "Золото", "ゴールド"},
    {"GOLD_TEXT", "Coins.", "Монеты.", "コイン。"},
    {"LANTERN_LABEL", "Lantern", "Фонарь", "ランタン"},
    {"LANTERN_TEXT", "It shines.", "Светит.", "光る。"},
    {"SWORD_LABEL", "Sword", "Меч", "剣"},
    {"SWORD_TEXT", "Sharp.", "Острый.", "するどい。"},
    {"VEST_LABEL", "Vest", "Жилет", "服"},
    {"VEST_TEXT", "Soft.", "Мягкий.", "やわらかい。"},
    {"TRAP_LABEL", "Trap", "Ловушка", "罠"},
    {"CHEST_LABEL", "Chest", "Сундук", "宝箱"},
    {"MANSION_LABEL", "Mansion", "Особняк", "やしき"},
    {"MANSION_STORY", "Once upon a time.", "Давным-давно.", "むかしむかし。"},
};

// Builds a language file from one column of LINES: 0 is English, 1 Russian and any other number
// Japanese. The crafted-name keys come from the game's own list, so a key added there gets its
// line here without an edit.
std::string language_file(int column)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lines>\n";
    for (const Line& line : LINES)
    {
        const char* translation = column == 0 ? line.english : column == 1 ? line.russian : line.japanese;
        text += std::string("  <line original=\"") + line.key + "\">" + translation + "</line>\n";
    }
    // The words of crafted weapon and armour names, one stand-in word each, and their templates.
    const char* word = column == 0 ? "word" : column == 1 ? "слово" : "ことば";
    for (const std::string& key : Murkhollow::AssetsCrafter::crafted_name_keys())
    {
        // The weapon template has four slots and the armour template two, the same in all three
        // languages; the other keys share the column's one word. A case that breaks one of these
        // lines therefore needs the key in its search text, since the word alone would match the
        // first line that has it.
        const char* value = key == "CRAFTED_WEAPON_NAME"  ? "{0} {1} {2} {3}"
                            : key == "CRAFTED_ARMOR_NAME" ? "{0} {1}"
                                                          : word;
        text += "  <line original=\"" + key + "\">" + value + "</line>\n";
    }
    return text + "</lines>\n";
}

// Kana, and of the kanji only those the small root's Japanese texts use, one range each as the real font lists
// them.
std::string japanese_font()
{
    // Three fixed ranges come first: printable ASCII (32 to 126), the ideographic space and
    // Japanese punctuation (12288 to 12309), and kana (12353 to 12542).
    std::string text = "<freetype file=\"dotgothic16.ttf\" start_char=\"32\" end_char=\"126\" start_char_2=\"12288\" "
                       "end_char_2=\"12309\" start_char_3=\"12353\" end_char_3=\"12542\"";
    // A set drops characters that occur in several texts and keeps the codes ascending, so the
    // attributes come out in a stable order.
    std::set<uint32_t> kanji;
    std::string japanese = std::string(JAPANESE_BORED) + JAPANESE_ATTACKS;
    for (const Line& line : LINES)
        japanese += line.japanese;
    // Walks the UTF-8 bytes one at a time. Writing the bound as i + 2 < size, not i < size - 2,
    // keeps the unsigned size from wrapping on a very short string, and both following bytes stay
    // readable.
    for (size_t i = 0; i + 2 < japanese.size(); ++i)
    {
        const auto lead = static_cast<unsigned char>(japanese[i]);
        // The lead byte of a three-byte sequence has 0xE in its high four bits. ASCII and
        // continuation bytes (0x80 to 0xBF) are passed over here, which also carries the walk past
        // the rest of a character already decoded.
        if ((lead >> 4) != 0xE)
            continue;
        // Joins four, six and six payload bits. 剣 is E5 89 A3: 5 << 12 gives 0x5000, 0x09 << 6
        // gives 0x240 and the last byte gives 0x23, together U+5263.
        const uint32_t code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(japanese[i + 1]) & 0x3Fu) << 6) |
                              (static_cast<unsigned char>(japanese[i + 2]) & 0x3Fu);
        // Kana and the punctuation in these texts lie below this bound, in the fixed ranges. There
        // is no upper bound, so the full-width ？ and ！ (U+FF1F and U+FF01) are collected as well,
        // although they are not kanji.
        if (code >= 0x4E00)
            kanji.insert(code);
    }
    // The fixed ranges take numbers 1 to 3, the first written without a suffix, so these go on
    // from 4 without a gap. Start and end are equal: 剣 gives a range from 21091 to 21091.
    int range = 4;
    for (uint32_t code : kanji)
    {
        text += " start_char_" + std::to_string(range) + "=\"" + std::to_string(code) + "\" end_char_" +
                std::to_string(range) + "=\"" + std::to_string(code) + "\"";
        ++range;
    }
    return text + "/>";
}

// Holds the two sentence ids that sentences.names asks for. The case that drops HERO_BORED matches
// its whole element, tags included, so a change to the markup here has to be made there too.
std::string dictionary_file(const char* bored, const char* attacks)
{
    return std::string("<dialogs>\n  <sentence id=\"HERO_BORED\">") + bored +
           "</sentence>\n  <sentence id=\"HERO_ATTACKS\">" + attacks + "</sentence>\n</dialogs>\n";
}

// The smallest root that has everything the tables below ask for.
Files sound_root()
{
    // The files refer to each other by name across folders: a floor theme names a monster, which
    // is an entity, whose actions name pictures and animations, and an animation frame names a
    // sound. Renaming an entry means following it through the other files, TABLES and the search
    // texts of the broken cases.
    Files files;
    // Empty contents are enough for these: the sound root is expected to pass although its
    // pictures hold no bytes.
    for (const char* texture : {"dungeon/tiles_test.png", "entities/creatures.png", "gui/hud.png", "fonts/unused.txt"})
        files[texture] = "";
    // The sheet of the crypt theme, in cells of 24 pixels, four to a row. The theme declares one
    // floor tile, one wall top and one wall side, which are floor_0, top_top_1 and wall_side_1
    // here: floor names start at 0, wall names at 1.
    files["dungeon/tiles_test.sheet"] = R"(<sheets>
  <sheet name="floor_0" texture="tiles_test" x="0" y="0" width="24" height="24"/>
  <area name="wall_side_1" texture="tiles_test" x="24" y="0" width="24" height="24"/>
  <area name="top_top_1" texture="tiles_test" x="48" y="0" width="24" height="24"/>
  <area name="top_empty" texture="tiles_test" x="72" y="0" width="24" height="24"/>
  <area name="top_top_left_corner" texture="tiles_test" x="0" y="24" width="24" height="24"/>
  <area name="top_top_right_corner" texture="tiles_test" x="24" y="24" width="24" height="24"/>
  <area name="top_bottom_left_corner" texture="tiles_test" x="48" y="24" width="24" height="24"/>
  <area name="top_bottom_right_corner" texture="tiles_test" x="72" y="24" width="24" height="24"/>
  <area name="top_single" texture="tiles_test" x="0" y="48" width="24" height="24"/>
  <area name="stairs_down" texture="tiles_test" x="24" y="48" width="24" height="24"/>
  <area name="stairs_up" texture="tiles_test" x="48" y="48" width="24" height="24"/>
  <area name="door" texture="tiles_test" x="72" y="48" width="24" height="24"/>
  <area name="door_open" texture="tiles_test" x="0" y="72" width="24" height="24"/>
</sheets>
)";
    // One picture serves the creatures and, through `icon`, the items, equipment, abilities,
    // skills and the status effect. The missing-area case removes the rat_dead line by its full
    // text, so reordering its attributes breaks that case.
    files["entities/creatures.sheet"] = R"(<sheets>
  <sheet name="rat_0" texture="creatures" x="0" y="0" width="32" height="32"/>
  <area name="rat_1" texture="creatures" x="32" y="0" width="32" height="32"/>
  <area name="rat_dead" texture="creatures" x="64" y="0" width="32" height="32"/>
  <area name="keeper" texture="creatures" x="96" y="0" width="32" height="32"/>
  <area name="warrior" texture="creatures" x="128" y="0" width="32" height="32"/>
  <area name="icon" texture="creatures" x="160" y="0" width="16" height="16"/>
  <area name="chest" texture="creatures" x="176" y="0" width="16" height="16"/>
  <area name="chest_open" texture="creatures" x="192" y="0" width="16" height="16"/>
  <area name="boss_face" texture="creatures" x="0" y="32" width="64" height="64"/>
</sheets>
)";
    files["entities/enemies.sheet"] = R"(<sheets>
  <sheet name="boss_face" texture="creatures" x="0" y="32" width="64" height="64"/>
</sheets>
)";
    // rat_idle loops and rat_bite does not, and both facts are used: animations.names lists
    // rat_bite as `once`, and a broken case makes rat_idle the die action because it loops. The
    // trigger on the second frame of rat_bite names the bank fx and its sound bite, which are
    // defined below.
    files["entities/rat.anim"] = R"(<anims>
  <anim name="rat_idle" sprite_sheet="creatures" speed="100" play_mode="play_once" loop="true"><frame>rat_0</frame><frame>rat_1</frame></anim>
  <anim name="rat_bite" sprite_sheet="creatures" speed="100" play_mode="play_once" loop="false"><frame>rat_1</frame><frame trigger="fx" trigger_data="bite">rat_0</frame></anim>
</anims>
)";
    files["gui/hud.sheet"] = R"(<sheets>
  <sheet name="hp_bkg" texture="hud" x="0" y="0" width="8" height="8"/>
  <area name="hp_fill" texture="hud" x="8" y="0" width="8" height="8"/>
  <area name="bar" texture="hud" x="16" y="0" width="8" height="8"/>
</sheets>
)";
    // Apart from `sheet`, which picks hud.sheet, the values are names of areas in that sheet.
    files["gui/menu_positions.gui"] = "[Main_Bar]\nsheet=hud\nHP_Bkg=hp_bkg\nHP_Foreground=hp_fill\nMana_Bkg=hp_bkg\n"
                                      "Mana_Foreground=hp_fill\nActionBkgUnselected=bar\n";
    files["gui/menu_positions_compact.gui"] = "[GlobalGui]\nMiniMapSize=250\n";
    files["sound/fx.soundbank"] =
        "<sounds>\n  <sound name=\"bite\" filename=\"fx/bite.wav\" category=\"fx\"/>\n</sounds>\n";
    files["sound/fx/bite.wav"] = "";
    files["fonts/visitor1.xml"] = R"(<freetype file="dejavusans.ttf" start_char="32" end_char="126"/>)";
    // The second range, 1024 to 1119, is U+0400 to U+045F. It holds the Russian alphabet,
    // including ё at U+0451, which lies outside the run from А to я.
    files["fonts/visitor_russian.xml"] =
        R"(<freetype file="dejavusans.ttf" start_char="32" end_char="126" start_char_2="1024" end_char_2="1119"/>)";
    files["fonts/jackeyfont.xml"] = japanese_font();

    // The order of the sections counts: replace_in changes the first match, so the case that
    // raises the hit-point scale alters easy and expects easy as the entry.
    files["database/database.xml"] = "<configurations>\n" + settings_section("easy") + settings_section("normal") +
                                     settings_section("hard") + settings_section("hell") + "</configurations>\n";
    // The crypt's monster line refers to enemy_dif_01 and rat_kit. The stat block has no hp of its
    // own; the hit-point case adds it.
    files["database/entities_stats.entity"] = R"(<entity_stats>
  <entity_stats name="hero_warrior"><stat name="vitality" value="10"/></entity_stats>
  <entity_stats name="enemy_dif_01"><stat name="vitality" value="3"/></entity_stats>
</entity_stats>
<entity_equipment>
  <entity_equipment name="rat_kit"><weapon name="sword_1" level="1"/><ability name="sword_handling"/></entity_equipment>
</entity_equipment>
)";
    // The die action is a still picture, while the other three are animations. Turning it into the
    // looping rat_idle is one of the broken cases.
    files["database/enemies.entity"] = R"(<entities>
  <entity name="rat" label="RAT_LABEL">
    <visual>
      <anim type="anim" bank="rat" image="rat_idle" action="idle"/>
      <anim type="anim" bank="rat" image="rat_idle" action="walk"/>
      <anim type="anim" bank="rat" image="rat_bite" action="attack"/>
      <anim type="image" bank="creatures" image="rat_dead" action="die"/>
    </visual>
  </entity>
</entities>
)";
    files["database/npc.entity"] = R"(<entities>
  <entity name="keeper" label="KEEPER_LABEL"><visual>
    <anim type="image" bank="creatures" image="keeper" action="idle"/>
    <anim type="image" bank="creatures" image="keeper" action="walk"/>
  </visual></entity>
</entities>
)";
    files["database/hero.entity"] = R"(<entities>
  <entity name="hero_warrior" label="WARRIOR_LABEL"><visual>
    <anim type="image" bank="creatures" image="warrior" action="idle"/>
    <anim type="image" bank="creatures" image="warrior" action="walk"/>
    <anim type="image" bank="creatures" image="warrior" action="die"/>
  </visual></entity>
</entities>
)";
    files["database/status_effects_db.xml"] =
        R"(<effect name="sleeping" label="SLEEP_LABEL" sheet="creatures" image="icon" turns="permanent" restrict_movement="true" restrict_combat="true"><description>SLEEP_TEXT</description></effect>
)";
    // sword_handling is used from two sides: the skill below grants it and rat_kit holds it.
    // Renaming it touches those files as well as TABLES.
    files["database/abilities_db.xml"] = R"(<abilities>
  <ability name="sword_handling" type="passive" label="HANDLING_LABEL" sheet="creatures" image="icon"><description>HANDLING_TEXT</description></ability>
</abilities>
)";
    files["database/skills_db.xml"] = R"(<skills>
  <warrior>
    <skill name="sword_apprentice" label="APPRENTICE_LABEL" sheet="creatures" image="icon"><description>APPRENTICE_TEXT</description><ability type="sword_handling"/></skill>
  </warrior>
</skills>
)";
    // The five items have five different types. Because gold exists as an item, the lantern case
    // can put it in the final chest without also leaving a name that leads nowhere.
    files["database/items_db.xml"] =
        R"(<item name="gold" label_name="GOLD_LABEL" type="money"><description>GOLD_TEXT</description></item>
<item name="lantern_of_all_light" label_name="LANTERN_LABEL" type="treasure" sheet="creatures" image="icon"><description>LANTERN_TEXT</description></item>
<item name="bone" label_name="LANTERN_LABEL" type="regular" sheet="creatures" image="icon"><description>LANTERN_TEXT</description></item>
<item name="bread" label_name="LANTERN_LABEL" type="eat" sheet="creatures" image="icon"><description>LANTERN_TEXT</description></item>
<item name="potion" label_name="LANTERN_LABEL" type="drink" sheet="creatures" image="icon"><description>LANTERN_TEXT</description></item>
)";
    files["database/equipment_db.xml"] = R"(<equipment>
  <weapons>
    <weapon name="sword_1" label_name="SWORD_LABEL" sheet="creatures" image="icon" type="sword"><description>SWORD_TEXT</description></weapon>
    <weapon name="staff_1" label_name="SWORD_LABEL" sheet="creatures" image="icon" type="staff"><description>SWORD_TEXT</description></weapon>
    <weapon name="bow_1" label_name="SWORD_LABEL" sheet="creatures" image="icon" type="bow"><description>SWORD_TEXT</description></weapon>
  </weapons>
  <armors><armor name="chest_armor_1" label_name="VEST_LABEL" sheet="creatures" image="icon" type="body_armor"><description>VEST_TEXT</description></armor></armors>
</equipment>
)";
    // The chest carries no prob attribute. Once a case gives it prob 0, the crypt is expected to
    // have nothing left for the random draw, so the trap beside it does not count as something to
    // draw.
    files["database/objects_db.xml"] = R"(<objects>
  <common>
    <object name="hazard_trap" label_name="TRAP_LABEL" sheet="creatures" img="icon" type="hazard"/>
    <object name="chest" label_name="CHEST_LABEL" sheet="creatures" img="chest" type="treasure_chest"><prop name="closed_image" value="chest"/></object>
  </common>
</objects>
)";
    // The dungeon uses one theme for floors 0 and 1. Changing the 1 to 2 leaves 0 and 2, and the
    // case expects number 1 to be reported as skipped.
    files["database/dungeon_floors.xml"] =
        R"(<floor name="crypt" sheet="tiles_test" n_floor_tiles="1" n_wall_top="1" n_wall_side="1">
  <monster name="rat" prob="90" entity_stats="enemy_dif_01" entity_equipment="rat_kit"/>
</floor>
<dungeon name="mansion" label="MANSION_LABEL" final_boss_img="boss_face" final_room="final">
  <story>MANSION_STORY</story>
  <floor name="crypt" floor="0"/>
  <floor name="crypt" floor="1"/>
</dungeon>
)";
    // Positions are column, then row, from 0, and the rows match size_x and size_y: 7 by 3 and 5
    // by 3. In `final` the doorway is at 2,0, so the chest stands at 3,1 and leaves 2,1 free
    // behind it. In `entrance` the doorway at 3,0 opens on a corridor one tile high, which a
    // single object can cut in two.
    files["database/dungeon_rooms_db.xml"] = R"(<rooms>
  <room name="entrance" size_x="7" size_y="3" probability="1" type="dungeon_entrance">
    <data value="###d###"/><data value="#....S#"/><data value="#######"/>
  </room>
  <room name="final" size_x="5" size_y="3" probability="1" type="final_boss">
    <data value="##d##"/><data value="#...#"/><data value="#####"/>
    <object name="chest" type="treasure_chest" tx="3" ty="1">
      <property name="custom_loot" value="1"/><property name="custom_loot_item0" value="lantern_of_all_light"/>
    </object>
    <object name="rat" type="entity" tx="1" ty="1"/>
  </room>
</rooms>
)";
    files["database/lang/english.lang"] = language_file(0);
    files["database/lang/russian.lang"] = language_file(1);
    files["database/lang/japanese.lang"] = language_file(2);
    // sentences.names offers HERO_ATTACKS both %attacked% and %damage%. These texts use just the
    // first and are expected to pass, so a sentence may leave a value out.
    files["database/lang/english_dictionary_db.xml"] = dictionary_file("Anyone?", "You hit the %attacked%");
    files["database/lang/russian_dictionary_db.xml"] = dictionary_file("Кто здесь?", "Удар: %attacked%");
    files["database/lang/japanese_dictionary_db.xml"] = dictionary_file(JAPANESE_BORED, JAPANESE_ATTACKS);
    return files;
}

// The tables of names the small root is held to.
const Files TABLES = {
    {"stats.names", "hero_warrior\nenemy_dif_01\n"},
    {"entities.names", "hero_warrior hero.entity\n"},
    {"status_effects.names", "sleeping\n"},
    {"abilities.names", "sword_handling\n"},
    {"skills.names", "sword_apprentice\n"},
    {"items.names", "gold money\nlantern_of_all_light treasure\n"},
    {"equipment.names", "sword_1 sword\nchest_armor_1 body_armor\n"},
    {"objects.names", "hazard_trap\n"},
    {"dungeons.names", "mansion\n"},
    {"rooms.names", "entrance dungeon_entrance\n"},
    {"sheets.names", "# comment\ntiles_test floor_0 stairs_up\n"},
    {"animations.names", "rat rat_bite once\n"},
    {"sounds.names", "fx bite\n"},
    {"languages.names", "english visitor1\nrussian visitor_russian\njapanese jackeyfont\n"},
    {"sentences.names", "HERO_BORED\nHERO_ATTACKS %attacked% %damage%\n"},
    {"texts.names", "printf|s|Needs\nnumbered|sis|%s took %i damage from %s\n"},
};

// Replaces the first occurrence of `from`, so where a text repeats, the search string has to carry
// enough around it to reach the right one. An empty `to` deletes the match.
void replace_in(Files& files, const std::string& file, const std::string& from, const std::string& to)
{
    // at() throws for a path the root does not have, where operator[] would quietly add an empty
    // file.
    std::string& text = files.at(file);
    const size_t at = text.find(from);
    // Catches a search text that no longer fits the root, which would otherwise leave the copy
    // unbroken. The assertion returns from this function alone: the calling case goes on and
    // checks the files as they are.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
}

// Puts one described fault on a line, for the failure messages: a test that misses its fault then
// shows what was reported instead.
std::string listing(const std::vector<Fault>& faults)
{
    std::string text;
    for (const Fault& fault : faults)
        text += ContentCheck::describe(fault) + "\n";
    return text;
}
} // namespace

// Turns a map of files into folders on disk and runs the checker on them. The root and the name
// tables lie side by side under the fixture's temporary folder, and a test can call check as often
// as it likes, since the root is built anew for each call.
class ContentCheckerTest : public TestSupport::PlatformFixture
{
protected:
    void write(const std::string& folder, const Files& files)
    {
        for (const auto& [path, contents] : files)
        {
            // The keys of the map are relative paths with folders in them, and opening a stream
            // does not make folders, so the parent is made first.
            const fs::path full = fs::path(folder) / path;
            fs::create_directories(full.parent_path());
            // The unnamed stream closes at the end of this statement, so the contents are on disk
            // before the checker reads them. Binary mode writes the UTF-8 bytes as they are.
            std::ofstream(full, std::ios::binary) << contents;
        }
    }

    std::vector<Fault> check(const Files& files)
    {
        const std::string root = temp / "GameResources";
        const std::string names = temp / "names";
        // An earlier call may have written a file that this root lacks, such as
        // entities/Creatures.png from the capitals case, and it would be reported again. The font
        // copy below also needs the clean start: copy_file fails when its target exists.
        fs::remove_all(root);
        // Has to come before the fonts are copied, because copy_file does not make the fonts
        // folder; the descriptions written here do.
        write(root, files);
        // TABLES is the same on each call, so the old files are simply overwritten and this folder
        // needs no clearing.
        write(names, TABLES);
        // The faces come from the font packages, copied beside the real descriptions when the build is set up.
        for (const char* face : {"dejavusans.ttf", "dotgothic16.ttf"})
            fs::copy_file(std::string(MKH_SOURCE_DIR) + "/GameResources/fonts/" + face, root + "/fonts/" + face);
        return ContentCheck::ContentChecker(root, names).run();
    }
};

// The baseline for the broken copies: as this root gives no fault, a fault found after one edit
// comes from that edit.
TEST_F(ContentCheckerTest, ASoundRootPassesWithoutALine)
{
    const std::vector<Fault> faults = check(sound_root());
    EXPECT_TRUE(faults.empty()) << listing(faults);
}

TEST_F(ContentCheckerTest, EachBrokenCopyFailsNamingItsFileAndEntry)
{
    // One row per fault: an edit to a fresh sound root, and the file, entry and message it must
    // lead to. The file expected is where the checker reports the fault, which need not be the
    // file that was edited.
    struct Case
    {
        // Names the row in the failure output; nothing is compared with it.
        const char* fault;
        std::function<void(Files&)> break_it;
        const char* file;
        // Compared in full. Empty means that the fault must carry no entry, as in the capitals
        // case and in the rows expecting a message of the game's loader.
        const char* entry;
        // A part of the message is enough, so a row can quote the words that matter, such as
        // "U+9F8D".
        const char* message;
    };
    const Case cases[] = {
        {"a missing sheet area",
         [](Files& f)
         {
             // Removes the area but leaves the rat's die action pointing at it. The fault is
             // expected at the entity that uses the name, not in the sheet edited here.
             replace_in(f, "entities/creatures.sheet",
                        "<area name=\"rat_dead\" texture=\"creatures\" x=\"64\" y=\"0\" width=\"32\" height=\"32\"/>",
                        "");
         },
         "database/enemies.entity", "rat die", "\"rat_dead\" is not an area of sheet \"creatures\""},
        {"a monster naming no entity",
         [](Files& f)
         { replace_in(f, "database/dungeon_floors.xml", "<monster name=\"rat\"", "<monster name=\"bat\""); },
         "database/dungeon_floors.xml", "crypt", "monster \"bat\" names no enemy entity"},
        {"a looping die animation",
         [](Files& f)
         {
             // rat_idle exists and is valid for idle and walk, so the loop is what makes it wrong
             // here: an action whose end the turn waits for must come to an end.
             replace_in(f, "database/enemies.entity",
                        "<anim type=\"image\" bank=\"creatures\" image=\"rat_dead\" action=\"die\"/>",
                        "<anim type=\"anim\" bank=\"rat\" image=\"rat_idle\" action=\"die\"/>");
         },
         "database/enemies.entity", "rat die", "loops, but the turn waits for its end"},
        {"a key missing from russian.lang",
         [](Files& f) { replace_in(f, "database/lang/russian.lang", "<line original=\"RAT_LABEL\">Крыса</line>", ""); },
         "database/lang/russian.lang", "RAT_LABEL", "no translation"},
        {"two conversions in the translation of a one-%s text",
         [](Files& f) { replace_in(f, "database/lang/russian.lang", "Нужен %s", "%s%s"); },
         "database/lang/russian.lang", "Needs", "does not fit its values"},
        {"a numbered index beyond the values",
         [](Files& f) { replace_in(f, "database/lang/english.lang", "{0} took {1} damage from {2}", "{0} took {3}"); },
         "database/lang/english.lang", "%s took %i damage from %s", "does not fit its values"},
        {"a Japanese character outside the font's ranges",
         [](Files& f) { replace_in(f, "database/lang/japanese.lang", "ネズミ", "ネズミ龍"); },
         "database/lang/japanese.lang", "RAT_LABEL", "U+9F8D"},
        {"a file name with capitals", [](Files& f) { f["entities/Creatures.png"] = ""; }, "entities/Creatures.png", "",
         "capitals"},
        {"an effect that lasts longer than any counter may",
         [](Files& f)
         {
             // 100000 is beyond the 1000 turns an effect is kept to. The sound root writes
             // "permanent" instead of a number, which passes.
             replace_in(f, "database/status_effects_db.xml", "turns=\"permanent\" restrict_movement",
                        "turns=\"100000\" restrict_movement");
         },
         "database/status_effects_db.xml", "", "Status effect sleeping lasts 100000 turns: kept to 1..1000"},
        {"a room row longer than its size",
         [](Files& f)
         { replace_in(f, "database/dungeon_rooms_db.xml", "<data value=\"#....S#\"/>", "<data value=\"#....S.#\"/>"); },
         "database/dungeon_rooms_db.xml", "entrance", "row 1 is 8 long for a width of 7"},
        {"more rows than a room's height",
         [](Files& f)
         {
             // The search text with five signs matches the last row of `final`; the seven-sign row
             // of `entrance` does not contain it, because the closing quote is part of the text.
             // The copy has four rows against a size_y of 3.
             replace_in(f, "database/dungeon_rooms_db.xml", "<data value=\"#####\"/>",
                        "<data value=\"#####\"/><data value=\"#####\"/>");
         },
         "database/dungeon_rooms_db.xml", "final", "4 rows for a height of 3"},
        {"an object right behind a room's doorway",
         [](Files& f) { replace_in(f, "database/dungeon_rooms_db.xml", "tx=\"3\" ty=\"1\"", "tx=\"2\" ty=\"1\""); },
         "database/dungeon_rooms_db.xml", "final", "the doorway at 2,0 has a blocking object behind it at 2,1"},
        {"objects that cut a room's inside in two",
         [](Files& f)
         {
             // Puts a chest at 2,1 in the corridor of `entrance`. From the doorway at 3,0 one
             // reaches 3,1 and the tiles to its right, but 1,1 is shut off. The tile right behind
             // the doorway stays free, so this is not the doorway fault of the row above.
             replace_in(f, "database/dungeon_rooms_db.xml", "<data value=\"#######\"/>",
                        "<data value=\"#######\"/><object name=\"chest\" type=\"treasure_chest\" tx=\"2\" ty=\"1\"/>");
         },
         "database/dungeon_rooms_db.xml", "entrance",
         "its objects cut its inside in two: the floor at 1,1 cannot be reached from its doorway"},
        {"a room object outside the room",
         [](Files& f) { replace_in(f, "database/dungeon_rooms_db.xml", "tx=\"1\" ty=\"1\"", "tx=\"5\" ty=\"1\""); },
         "database/dungeon_rooms_db.xml", "final", "object rat at 5,1 lies outside the room"},
        {"a dungeon whose floors skip a number",
         [](Files& f) { replace_in(f, "database/dungeon_floors.xml", "floor=\"1\"", "floor=\"2\""); },
         "database/dungeon_floors.xml", "mansion", "the floors skip number 1"},
        {"a sentence id without sentences",
         [](Files& f) {
             // Takes out the whole sentence in one language only. The other two still have theirs,
             // so the fault has to name the Japanese file.
             replace_in(f, "database/lang/japanese_dictionary_db.xml",
                        "<sentence id=\"HERO_BORED\">だれか？</sentence>", "");
         },
         "database/lang/japanese_dictionary_db.xml", "HERO_BORED", "no sentence"},
        {"a placeholder the code never fills",
         [](Files& f) { replace_in(f, "database/lang/english_dictionary_db.xml", "%attacked%", "%victim%"); },
         "database/lang/english_dictionary_db.xml", "HERO_ATTACKS", "%victim%"},
        {"an equipment set naming no weapon",
         [](Files& f)
         { replace_in(f, "database/entities_stats.entity", "<weapon name=\"sword_1\"", "<weapon name=\"axe_9\""); },
         "database/entities_stats.entity", "rat_kit", "weapon \"axe_9\" not found"},
        {"a final room without the winning lantern",
         [](Files& f)
         { replace_in(f, "database/dungeon_rooms_db.xml", "value=\"lantern_of_all_light\"", "value=\"gold\""); },
         "database/dungeon_rooms_db.xml", "final", "lantern_of_all_light"},
        {"a difficulty without one of its settings",
         [](Files& f)
         {
             // The same setting line stands in all four sections, so the search text starts at the
             // opening tag of hell; without it the line would go missing from easy.
             replace_in(f, "database/database.xml", "<hell>\n  <conf name=\"experience_to_level_up\" value=\"10\"/>",
                        "<hell>\n");
         },
         "database/database.xml", "hell", "\"experience_to_level_up\" is missing"},
        {"a frame sound missing from the bank",
         [](Files& f) { replace_in(f, "entities/rat.anim", "trigger_data=\"bite\"", "trigger_data=\"growl\""); },
         "entities/rat.anim", "rat_bite", "\"growl\" is not in bank fx"},
        {"an item the code asks for of the wrong type",
         [](Files& f) { replace_in(f, "database/items_db.xml", "type=\"treasure\"", "type=\"regular\""); },
         "database/items_db.xml", "lantern_of_all_light", "must be of type treasure"},
        {"a theme on which the random object draw never ends",
         [](Files& f)
         {
             // The chest is the object the draw could place. With its prob at 0, a draw that
             // repeats until it finds one would not end, and the fault is reported for the theme,
             // crypt, though the edit is in the objects file.
             replace_in(f, "database/objects_db.xml", "img=\"chest\" type=\"treasure_chest\"",
                        "img=\"chest\" type=\"treasure_chest\" prob=\"0\"");
         },
         "database/objects_db.xml", "crypt", "has an object the random draw may place"},
        {"two lines of one key in a language file",
         [](Files& f) {
             // The added key differs from RAT_LABEL in case alone, so the row also holds that keys
             // are compared without regard to case. The entry expected is the spelling of the
             // second line.
             replace_in(f, "database/lang/english.lang", "</lines>",
                        "<line original=\"rat_label\">Mouse</line></lines>");
         },
         "database/lang/english.lang", "rat_label", "second line of one key"},
        {"a skill granting an unknown ability",
         [](Files& f) {
             // The ability file keeps sword_handling, so what breaks is the skill's reference, and
             // the skill is the entry expected.
             replace_in(f, "database/skills_db.xml", "<ability type=\"sword_handling\"/>",
                        "<ability type=\"axe_handling\"/>");
         },
         "database/skills_db.xml", "sword_apprentice", "granted ability \"axe_handling\" not found"},
        {"a theme of two million floor tiles",
         [](Files& f)
         { replace_in(f, "database/dungeon_floors.xml", "n_floor_tiles=\"1\"", "n_floor_tiles=\"2000000\""); },
         "database/dungeon_floors.xml", "crypt", "n_floor_tiles 2000000 held to 64"},
        {"floor tile weights of 1e37",
         [](Files& f)
         {
             // Both weights are over the limit of 10000, hence the 2 in the message, although the
             // theme has a single floor tile.
             replace_in(f, "database/dungeon_floors.xml", "n_floor_tiles=\"1\"",
                        "n_floor_tiles=\"1\" floor_tiles_prob=\"1e37;1e37\"");
         },
         "database/dungeon_floors.xml", "crypt", "2 of the floor_tiles_prob held to 0..10000"},
        {"a hit-point scale of 1e30",
         [](Files& f)
         {
             // Needs two edits: the scale alone has no hp stat to act on in enemy_dif_01. This one
             // reaches easy, the first section in the file.
             replace_in(f, "database/database.xml", "<conf name=\"enemies_hp_global_scale\" value=\"10\"/>",
                        "<conf name=\"enemies_hp_global_scale\" value=\"1e30\"/>");
             // 40 hit points at a scale of 1e30 are far beyond 2147483647, the largest 32-bit int.
             replace_in(f, "database/entities_stats.entity", "<stat name=\"vitality\" value=\"3\"/>",
                        "<stat name=\"vitality\" value=\"3\"/><stat name=\"hp\" value=\"40\"/>");
         },
         "database/database.xml", "easy", "gives stat block \"enemy_dif_01\" hit points beyond the int range"},
        {"a word of crafted weapon names missing from English",
         [](Files& f)
         { replace_in(f, "database/lang/english.lang", "<line original=\"CRAFTED_WEAPON_B_BEAMER\">word</line>", ""); },
         "database/lang/english.lang", "CRAFTED_WEAPON_B_BEAMER", "would show the list's own word"},
        {"a Russian crafted-armour word that is a key",
         [](Files& f)
         {
             // The key is part of the search text because слово fills many lines of this file. The
             // new word has an underscore, like the names used in files, and so would not read as
             // a word to a player.
             replace_in(f, "database/lang/russian.lang", "\"CRAFTED_ARMOR_TYPE_BODY_ARMOR\">слово<",
                        "\"CRAFTED_ARMOR_TYPE_BODY_ARMOR\">body_armor<");
         },
         "database/lang/russian.lang", "CRAFTED_ARMOR_TYPE_BODY_ARMOR", "reads like a file's name"},
        {"a Japanese weapon-name template that drops the suffix",
         [](Files& f)
         {
             // Leaves {0} to {2} in place, so the missing {3} is the one thing wrong with the
             // template.
             replace_in(f, "database/lang/japanese.lang", "\"CRAFTED_WEAPON_NAME\">{0} {1} {2} {3}<",
                        "\"CRAFTED_WEAPON_NAME\">{0}{1}{2}<");
         },
         "database/lang/japanese.lang", "CRAFTED_WEAPON_NAME", "must hold {3} once"},
        {"an English weapon name that is its id",
         [](Files& f) { replace_in(f, "database/lang/english.lang", ">Sword<", ">Sword 1<"); },
         "database/lang/english.lang", "SWORD_LABEL", "item name \"Sword 1\" reads like the id"},
        {"a Russian armour name that is its picture's name",
         [](Files& f) { replace_in(f, "database/lang/russian.lang", ">Жилет<", ">icon<"); },
         "database/lang/russian.lang", "VEST_LABEL", "reads like the id"},
        {"a Japanese item name with an underscore",
         [](Files& f) { replace_in(f, "database/lang/japanese.lang", ">服<", ">chest_armor<"); },
         "database/lang/japanese.lang", "VEST_LABEL", "reads like the id"},
        {"an ability naming an unknown status effect, logged by the game's loader",
         [](Files& f)
         {
             // The root defines sleeping as its one status effect, so dazed leads nowhere. The
             // message is the one the game's loader logs, and it carries no entry.
             replace_in(f, "database/abilities_db.xml", "<description>HANDLING_TEXT</description>",
                        "<description>HANDLING_TEXT</description><status_effect name=\"dazed\"/>");
         },
         "database/abilities_db.xml", "", "Unable to find status_effect dazed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // Each row starts from a new root, so edits do not pile up from one row to the next.
        Files files = sound_root();
        c.break_it(files);
        const std::vector<Fault> faults = check(files);
        // One matching fault is enough and others are allowed, since a single edit can upset more
        // than one check. All three parts must match in the same fault.
        const bool found = std::any_of(faults.begin(), faults.end(),
                                       [&](const Fault& fault) {
                                           return fault.file == c.file && fault.entry == c.entry &&
                                                  fault.message.find(c.message) != std::string::npos;
                                       });
        // An expectation, not an assertion, so the remaining rows still run after one fails; the
        // message lists what was reported.
        EXPECT_TRUE(found) << "wanted " << c.file << " [" << c.entry << "]: ..." << c.message << "\ngot:\n"
                           << listing(faults);
    }
}

// Without its content files the checker must still run to the end and name each missing file once,
// rather than stop at the first.
TEST_F(ContentCheckerTest, ARootWithoutItsDatabaseSaysSoOncePerFile)
{
    Files files = sound_root();
    // Removes what lies under database/ but keeps database/lang/. rfind with position 0 can match
    // at the start alone, so a result of 0 means that the path begins with that prefix.
    std::erase_if(files, [](const auto& entry)
                  { return entry.first.rfind("database/", 0) == 0 && entry.first.rfind("database/lang/", 0) != 0; });
    const std::vector<Fault> faults = check(files);
    std::vector<std::string> missing;
    for (const Fault& fault : faults)
    {
        // Compared as a whole message, so a fault that merely mentions a missing file is not
        // counted.
        if (fault.message == "database file is missing")
            missing.push_back(fault.file);
        else
            // Only the translations of the content's labels may be reported beside them: they come from the files
            // that are missing.
            EXPECT_NE(fault.file.rfind("database/", 0), 0u) << ContentCheck::describe(fault);
    }
    // The number of files sound_root puts straight into database/: ten besides the enemy, npc and
    // hero entities. A new one there raises this number, and a file reported twice makes the test
    // fail.
    EXPECT_EQ(missing.size(), 13u) << listing(faults);
}

TEST(NameTableTest, LinesSplitAtBarsWhenTheyHoldOneElseAtBlanks)
{
    using ContentCheck::split_name_line;
    // No bar, so spaces and tabs separate the words; runs of them count as one, and those at
    // either end give no empty word.
    EXPECT_EQ(split_name_line("  fx  a b\t c "), (std::vector<std::string>{"fx", "a", "b", "c"}));
    // With a bar, blanks belong to the field, which lets a text such as "Kill %s" keep its space.
    EXPECT_EQ(split_name_line("printf|s|Kill %s"), (std::vector<std::string>{"printf", "s", "Kill %s"}));
    // Empty fields between bars are kept, so the text stays in third place even when the middle
    // field, which lists the value types, is empty.
    EXPECT_EQ(split_name_line("plain||Level up!"), (std::vector<std::string>{"plain", "", "Level up!"}));
    // A bar at the end still opens a last, empty field.
    EXPECT_EQ(split_name_line("plain|"), (std::vector<std::string>{"plain", ""}));
    // Comments and blank lines give no words at all, so a reader of the tables can skip them by
    // testing for an empty result.
    EXPECT_TRUE(split_name_line("# a comment").empty());
    EXPECT_TRUE(split_name_line("   ").empty());
}

// The game's own texts and dialogue in the committed language files: every text and sentence id the code asks for
// has its lines, they fit the values the code fills in, and each language's font draws them. The translations of
// the content's labels come with the content and are left to the content check.
TEST_F(ContentCheckerTest, TheCommittedLanguagesHoldEveryGameTextAndSentence)
{
    // Reads the project's own resources and the name tables set by the build, not the small root
    // and TABLES above, so nothing is written to the temporary folder here.
    const std::vector<Fault> faults =
        ContentCheck::ContentChecker(std::string(MKH_SOURCE_DIR) + "/GameResources", MKH_CONTENTCHECK_NAMES).run();
    for (const Fault& fault : faults)
    {
        // Faults outside the language files are ignored, so this test says nothing about the other
        // resources.
        if (fault.file.rfind("database/lang/", 0) != 0)
            continue;
        // A fault in a language file is accepted only when its message says that the key comes
        // from a content file. Anything else is a gap in the game's own texts or sentences.
        EXPECT_NE(fault.message.find("comes from database/"), std::string::npos) << ContentCheck::describe(fault);
    }
}
