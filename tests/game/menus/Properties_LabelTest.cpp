/*
 * Fills the properties panel through add_item_rows or add_status_effect_rows and then reads its
 * fonts, rows, buttons and position directly. The fixture puts the panel's pictures into the
 * game_menus sheet, sets known price multipliers and keeps the items, effects and stacks alive for
 * as long as the panel and the hero may point at them. Several tests run a table of cases against
 * the one panel. A second call with the target already shown does not rebuild anything, so those
 * passes show a newly made item or clear the panel in between.
 */
#include "game/menus/Properties_Label.h"

#include "engine/graphics/Font.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"
#include "game/data/TextFormatter.h"
#include "game/gui/ImageButton.h"
#include "game/menus/Menu_Item_Container.h"
#include "game/menus/StoreMenu.h"
#include "game/rules/Armor.h"
#include "game/rules/Equipment.h"
#include "game/rules/Equipment_Item.h"
#include "game/rules/StatusEffect.h"
#include "game/rules/StatusEffectsStack.h"
#include "game/rules/StatusOperation.h"
#include "game/rules/Weapon.h"
#include "tests/game/gui/HudFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;

namespace
{
// The tests compare these exactly. Orange is for the restore line and the effect rows, yellow for
// the price, and green, red and grey mean better, worse and unchanged.
const Orvane::Color PROPS_ORANGE(254, 174, 61, 255);
const Orvane::Color PROPS_GREEN(0, 255, 0, 255);
const Orvane::Color PROPS_RED(255, 0, 0, 255);
const Orvane::Color PROPS_GREY(117, 113, 113, 255);
const Orvane::Color PROPS_YELLOW(255, 255, 0, 255);
const Orvane::Vector2<float> PROPS_AT(200.0f, 100.0f);
constexpr float PROPS_BUTTON_WIDTH = 60.0f;
constexpr float PROPS_BUTTON_HEIGHT = 20.0f;

// Records what the panel's buttons hand back.
struct PropsActionRecorder
{
    // Keeps the bare address, which is enough to compare with the item shown. It does not keep
    // that object alive.
    void on_action(const std::string& action, GameObject* object) { calls.emplace_back(action, object); }
    std::vector<std::pair<std::string, GameObject*>> calls;
};

// Callers push the result straight into a list of operations and do not delete it themselves. The
// affects_current flag keeps its default here, so a caller that needs it sets it afterwards
// through the list's back().
StatusOperation* props_operation(int stat, int kind, float amount)
{
    auto* operation = new StatusOperation();
    operation->stat = stat;
    operation->kind = kind;
    operation->amount = amount;
    return operation;
}
} // namespace

// The run's HUD fixture (a warrior hero on a game screen, a 640 x 480 device, the test font whose glyphs advance 10
// pixels) with the panel's pictures: a 170 x 60 background and 60 x 20 action buttons hanging from their centres.
class Properties_LabelTest : public HudFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, and the pictures have to be in the sheet before the panel
        // is built further down.
        HudFixture::SetUp();
        Orvane::SpriteSheet* sheet = resources.get_sprite_sheet("game_menus");
        const struct
        {
            const char* name;
            int block;
            float width;
            float height;
        } areas[] = {{Properties_Label::BACKGROUND, 0, 170.0f, 60.0f},
                     {Properties_Label::ACTION_BUTTON, 1, PROPS_BUTTON_WIDTH, PROPS_BUTTON_HEIGHT},
                     {Properties_Label::ACTION_BUTTON_HOVER, 2, PROPS_BUTTON_WIDTH, PROPS_BUTTON_HEIGHT}};
        for (const auto& wanted : areas)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = wanted.name;
            area->texture_name = "blocks";
            // The block number picks the left edge in the shared texture: block 2 starts at 2 *
            // BLOCK.
            area->source = Orvane::Rectangle<float>(static_cast<float>(wanted.block * GuiTestResources::BLOCK), 0.0f,
                                                    wanted.width, wanted.height);
            // With the origin in the middle, (30, 10) for a button, a button's position is its
            // centre. The click and hover tests rely on this when they use position as a point
            // inside the button.
            area->origin = Orvane::Vector2<float>(wanted.width / 2.0f, wanted.height / 2.0f);
            sheet->add_area(area);
        }
        make_database();
        panel = std::make_unique<Properties_Label>(true, 0.13f);
        panel->clear();
        // A text fault is logged once and then remembered, so one reported earlier would keep its
        // line out of this test's log and upset the counts.
        reset_reported_text_faults();
    }
    void TearDown() override
    {
        // The panel goes first, while the item it may still show is alive. The hero holds bare
        // pointers to the stacks, so its list is emptied before the effects those stacks refer to
        // are destroyed.
        panel.reset();
        for (Item* item : items)
            item->release();
        items.clear();
        hero->status_effects.clear();
        effects.clear();
        localization.reset();
        database.reset();
        reset_reported_text_faults();
        HudFixture::TearDown();
    }

    void make_database()
    {
        // The two multipliers differ so that the price line tells buying from selling: a price of
        // 10 reads 15 when buying and 5 when selling. load_language builds the database again
        // through this method, so the values hold there too.
        database = std::make_unique<Database>(Database::EMPTY);
        database->config.items_buy_value_mult = 1.5f;
        database->config.items_sell_value_mult = 0.5f;
    }
    // Owned by the fixture, released after the test.
    template <typename Kind = Item, typename... Args>
    Kind* make(const std::string& label, Args... args)
    {
        // The arguments choose the constructor: make<Weapon> passes a weapon type and a category,
        // while the default Kind builds a plain Item from its item type.
        auto* item = new Kind(args...);
        item->name = label;
        item->label = label;
        item->description = "";
        // TearDown releases whatever is still in this list. A test that releases an item itself,
        // or gives it to something that will, has to erase it here first, or it is released twice.
        items.push_back(item);
        return item;
    }
    // The stock item of these tests. Its amount of 30 gives the line "+30 HP", and its price of 10
    // sells for 5.
    Item* potion()
    {
        Item* drink = make(std::string("Red Potion"), ItemType_Drink);
        drink->description = "Heals";
        drink->price = Gold(10);
        drink->operations.push_back(props_operation(Stat_CurrentHp, Modifier_Add, 30.0f));
        drink->operations.back()->affects_current = true;
        return drink;
    }
    StatusEffect* make_effect(const std::string& label)
    {
        // The vector holds pointers, so the address returned stays valid when later effects make
        // it grow. Two calls with the same label give two separate effects that share a name.
        effects.push_back(std::make_unique<StatusEffect>());
        StatusEffect* effect = effects.back().get();
        effect->name = label;
        effect->label = label;
        effect->sheet = "abilities";
        effect->image = "icon";
        return effect;
    }
    // Puts the effect on the hero with one stack of `turns` turns left.
    void put_on_hero(StatusEffect* effect, int turns)
    {
        stacks.push_back(std::make_unique<StatusEffectsStack>());
        stacks.back()->name = effect->name;
        stacks.back()->definition = effect;
        stacks.back()->counters = {turns};
        // The hero gets a bare pointer; the fixture's stacks list remains the owner.
        hero->status_effects.push_back(stacks.back().get());
    }
    // Language files under the resource root, each holding the given lines (original, translation).
    void load_language(const std::string& language, const std::vector<std::pair<std::string, std::string>>& lines)
    {
        std::filesystem::create_directories(temp / "database/lang");
        // Both files are written every time. The language not asked for gets an empty list of
        // lines, so it exists but translates nothing.
        for (const char* name : {"english", "japanese"})
        {
            std::ofstream file(temp / ("database/lang/" + std::string(name) + ".lang"));
            file << "<lines>";
            if (name == language)
                for (const auto& [original, translation] : lines)
                    file << "<line original=\"" << original << "\">" << translation << "</line>";
            file << "</lines>";
        }
        resources.set_root_folder(temp / "");
        // The language changes only between runs, and it reloads the content: both stand aside meanwhile.
        database.reset();
        GameScreen::instance = nullptr;
        localization = std::make_unique<Localization>();
        localization->set_language(language);
        // The screen is put back before the database is rebuilt, which undoes the two steps above
        // in reverse order.
        GameScreen::instance = &screen;
        make_database();
        // A failure here leaves this helper only; the test that called it runs on.
        ASSERT_EQ(localization->current_language(), language);
    }
    std::vector<std::string> row_texts() const
    {
        std::vector<std::string> out;
        for (const Properties_Label::Property* row : panel->rows)
            out.push_back(row->text);
        return out;
    }
    std::vector<std::string> button_names() const
    {
        std::vector<std::string> out;
        for (const ImageButton* button : panel->buttons)
            out.push_back(button->name);
        return out;
    }
    // Counts lines, not matches: a line that holds the part twice still counts once.
    int log_lines_with(const std::string& part) const
    {
        return static_cast<int>(std::count_if(logger.lines.begin(), logger.lines.end(),
                                              [&part](const std::string& line)
                                              { return line.find(part) != std::string::npos; }));
    }
    // Shows a panel with the buttons "Drink" and "Drop" and binds the recorder.
    Item* show_with_buttons()
    {
        Item* drink = potion();
        // The names are split at the bar, and the buttons follow their order: buttons[0] is
        // "Drink" and buttons[1] is "Drop".
        panel->add_item_rows(drink, PROPS_AT, "Drink|Drop", false);
        // Closing the panel empties the callback, so it has to be bound again for each new
        // showing.
        panel->action_callback = Properties_Label::ActionCallback(&recorder, &PropsActionRecorder::on_action);
        return drink;
    }

    std::unique_ptr<Database> database;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Properties_Label> panel;
    // Bare pointers with one reference each, given back in TearDown. The two lists below own their
    // objects through unique_ptr.
    std::vector<Item*> items;
    std::vector<std::unique_ptr<StatusEffect>> effects;
    std::vector<std::unique_ptr<StatusEffectsStack>> stacks;
    PropsActionRecorder recorder;
};

TEST_F(Properties_LabelTest, APotionShowsItsTitleRestoreLinePriceAndButtons)
{
    struct Case
    {
        const char* language; // "" for none loaded
        const char* restore;
    };
    // The same operation gives two word orders: the amount leads in "+30 HP", while Japanese puts
    // the stat first and ends with a blank, "HP +30 ".
    const Case cases[] = {{"", "+30 HP"}, {"japanese", "HP +30 "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.language);
        // The panel was built in SetUp, before this language is loaded, so the second pass also
        // shows that the word order is chosen when the panel is filled and not when it is
        // constructed.
        if (std::string(c.language) == "japanese")
            load_language("japanese", {{"HP", "HP"}, {"Sell Value", "Sell Value"}});
        Item* drink = potion();
        panel->add_item_rows(drink, PROPS_AT, "Drink|Drop", false);
        ASSERT_TRUE(panel->is_visible());
        EXPECT_EQ(panel->target, drink);
        EXPECT_EQ(panel->title_font->get_text(), "Red Potion");
        EXPECT_EQ(panel->description_font->get_text(), "Heals");
        EXPECT_TRUE(panel->stats_font->is_visible());
        EXPECT_EQ(panel->stats_font->get_text(), c.restore);
        EXPECT_EQ(panel->stats_font->color, PROPS_ORANGE);
        EXPECT_TRUE(panel->price_font->is_visible());
        EXPECT_EQ(panel->price_font->get_text(), "Sell Value: 5");
        EXPECT_EQ(panel->price_font->color, PROPS_YELLOW);
        ASSERT_EQ(button_names(), (std::vector<std::string>{"Drink", "Drop"}));
        // Compares the right edge of the first with the left edge of the second, so the buttons
        // must not overlap either.
        EXPECT_LT(panel->buttons[0]->get_bounds().get_right(), panel->buttons[1]->get_bounds().x) << "left to right";
        EXPECT_EQ(panel->buttons[0]->position.y, panel->buttons[1]->position.y) << "in one row";
        panel->clear();
    }
}

TEST_F(Properties_LabelTest, TitlesCountStacksAndColourRareItems)
{
    struct Case
    {
        const char* what;
        int count;
        int rarity;
        const char* title;
        Orvane::Color colour;
    };
    // The count appears above one: 3 gives "Arrow (3)", 1 gives plain "Arrow". Rarity changes the
    // colour and leaves the text alone.
    const Case cases[] = {{"three arrows", 3, 0, "Arrow (3)", Orvane::Color(160, 188, 200, 255)},
                          {"one arrow", 1, 0, "Arrow", Orvane::Color(160, 188, 200, 255)},
                          {"a rare arrow", 1, 1, "Arrow", Orvane::Color(255, 186, 0, 255)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Item* arrows = make(std::string("Arrow"), ItemType_Regular);
        arrows->stackable = true;
        arrows->stack_count = c.count;
        arrows->rarity = c.rarity;
        // There is no clear between the passes, so a new target has to replace the title and the
        // colour of the one before.
        panel->add_item_rows(arrows, PROPS_AT, "", false);
        EXPECT_EQ(panel->title_font->get_text(), c.title);
        EXPECT_EQ(panel->title_font->color, c.colour);
        EXPECT_TRUE(panel->buttons.empty());
    }
    // The rare arrow was shown last, so the title still has its colour when clear runs. With
    // another case at the end of the table, the check below would prove nothing.
    panel->clear();
    EXPECT_EQ(panel->title_font->color, Orvane::Color(160, 188, 200, 255)) << "the rest colour is back";
}

// A weapon's power line states what it adds to the stats panel's attack over bare hands, and the comparison what
// swapping it for the worn one changes there: with level 1 and melee power 8, bare hands read 4, power 1.5 reads 9,
// 2.0 reads 10 and 3.0 reads 11; a tenth more that crosses no whole point changes nothing the player sees.
TEST_F(Properties_LabelTest, AWeaponIsComparedWithTheOneWornWhenTheHeroCanHandleIt)
{
    auto* handling = new Ability();
    // The handling is found by name: a sword asks for "sword_handling", a bow for "bow_handling".
    // Without it the panel shows a requirement in place of the power and leaves out the
    // comparison.
    handling->name = "sword_handling";
    abilities.push_back(handling);
    ASSERT_TRUE(hero->learn_ability(handling));
    hero->level = 1;
    // Fixes what the attack is worked out from. The check on get_stat makes sure nothing else adds
    // to the 8, or the numbers in the table would shift.
    hero->set_base_stat(Stat_Vitality, 0);
    hero->set_base_stat(Stat_MeleePower, 8);
    ASSERT_EQ(hero->get_stat(Stat_MeleePower), 8);
    struct Case
    {
        const char* what;
        float power;
        float worn; // 0: nothing worn
        const char* line;
        const char* comparison;
        Orvane::Color colour;
    };
    // The line takes the 4 of bare hands off the new weapon's attack, and the comparison takes off
    // the worn weapon's. Power 3.0 against 1.5 gives 11 - 4 = 7 and 11 - 9 = +2; 1.5 against 2.0
    // gives 9 - 4 = 5 and 9 - 10 = -1. Power 1.6 still reads 9, hence +0.
    const Case cases[] = {
        {"stronger", 3.0f, 1.5f, "Power: 7", "(+2)", PROPS_GREEN},
        {"weaker", 1.5f, 2.0f, "Power: 5", "(-1)", PROPS_RED},
        {"equal", 1.5f, 1.5f, "Power: 5", "(+0)", PROPS_GREY},
        {"a tenth that crosses no whole point", 1.6f, 1.5f, "Power: 5", "(+0)", PROPS_GREY},
        {"nothing worn", 1.5f, 0.0f, "Power: 5", "", PROPS_GREY},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Weapon* sword = make<Weapon>(std::string("Sword"), WeaponType_Sword, WeaponCategory_CloseRange);
        sword->power = c.power;
        Weapon* worn = nullptr;
        if (c.worn > 0.0f)
        {
            // Made with new and not with make, because the fixture's list must not hold it: it is
            // released at the end of the pass.
            worn = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
            worn->power = c.worn;
            ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Weapon, worn, false), nullptr);
        }
        panel->add_item_rows(sword, PROPS_AT, "", false);
        EXPECT_EQ(panel->stats_font->get_text(), c.line);
        // With nothing worn there is no comparison row, and the pass also skips the unequip below.
        // The sword stays on the panel, which TearDown destroys before releasing it.
        if (worn == nullptr)
        {
            EXPECT_TRUE(panel->rows.empty());
            continue;
        }
        ASSERT_EQ(panel->rows.size(), 1u);
        const Properties_Label::Property* row = panel->rows[0];
        EXPECT_EQ(row->text, c.comparison);
        EXPECT_EQ(row->colour, c.colour);
        // The comparison is a row of its own but shares the line of the power: same height,
        // further right.
        EXPECT_EQ(row->text_position.y, panel->stats_font->position.y);
        EXPECT_GT(row->text_position.x, panel->stats_font->get_bounds().get_right()) << "right of the power";
        panel->clear();
        // unequip hands the weapon back, and it is released here since no list holds it. The slot
        // must also be empty again for the "nothing worn" case at the end.
        hero->equipment->unequip(EquipmentSlot_Weapon)->release();
    }
}

TEST_F(Properties_LabelTest, AWeaponWithoutItsHandlingSaysWhatItRequiresAndIsNotCompared)
{
    // A bow is worn on purpose. With an empty slot there would be no comparison anyway, and the
    // test could not show that the missing handling is what leaves it out.
    Weapon* worn = new Weapon(WeaponType_Bow, WeaponCategory_Ranged);
    worn->power = 1.0f;
    ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Weapon, worn, false), nullptr);
    ASSERT_FALSE(hero->has_ability("bow_handling"));
    Weapon* bow = make<Weapon>(std::string("Bow"), WeaponType_Bow, WeaponCategory_Ranged);
    bow->power = 2.0f;
    panel->add_item_rows(bow, PROPS_AT, "", false);
    // The word comes from the weapon's type, in lower case, and not from the item's label "Bow".
    EXPECT_EQ(panel->stats_font->get_text(), "Requires bow Handling");
    EXPECT_TRUE(panel->rows.empty());

    Armor* helmet = make<Armor>(std::string("Helmet"), ArmorType_Head);
    // The fraction is cut off, not rounded: 2.7 reads 2.
    helmet->power = 2.7f;
    panel->add_item_rows(helmet, PROPS_AT, "", false);
    EXPECT_EQ(panel->stats_font->get_text(), "Defense: 2") << "armour needs no handling";
}

// An armour's defence line states what the stats panel's defence gains when it goes into its empty slot: a third
// of the resistance plus the whole absorption, whole points only, so a power's tenths count only where they
// carry the sum over a whole point.
TEST_F(Properties_LabelTest, AnArmoursDefenseIsWhatTheStatsPanelGainsByIt)
{
    struct Case
    {
        const char* what;
        int resistance;
        float worn_boots; // absorption already worn elsewhere; 0 for none
        float power;
        const char* line;
    };
    // Boots of 0.5 and a helmet of 0.7 make 1.2, so the whole part goes from 0 to 1, while 0.7
    // alone stays at 0. Resistance 4 gives a third of 1.33: added to 2.7 before cutting, it would
    // make 4.03 and a gain of 3, but the two are cut separately and the gain is 2.
    const Case cases[] = {
        {"whole power, nothing else", 0, 0.0f, 2.0f, "Defense: 2"},
        {"tenths alone show nothing", 0, 0.0f, 0.7f, "Defense: 0"},
        {"tenths that carry the worn absorption over a point", 0, 0.5f, 0.7f, "Defense: 1"},
        {"resistance thirds do not add up with absorption", 4, 0.0f, 2.7f, "Defense: 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The hero is shared by all passes, so both stats are set again each time and nothing
        // carries over from the case before.
        hero->set_base_stat(Stat_Resistance, c.resistance);
        hero->set_base_stat(Stat_ArmourAbsorption, 0);
        if (c.worn_boots > 0.0f)
        {
            auto* boots = new Armor(ArmorType_Boots);
            boots->power = c.worn_boots;
            ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Boots, boots, true), nullptr);
        }
        Armor* helmet = make<Armor>(std::string("Helmet"), ArmorType_Head);
        helmet->power = c.power;
        panel->add_item_rows(helmet, PROPS_AT, "", false);
        EXPECT_EQ(panel->stats_font->get_text(), c.line);
        // The line has been read while the head slot is empty. Now the helmet is really put on,
        // and the change in the rating has to match the promise.
        const int before = hero->defense_rating();
        ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Head, helmet, true), nullptr);
        // "Defense: " is nine characters long, so substr(9) leaves the bare number.
        EXPECT_EQ(std::to_string(hero->defense_rating() - before), std::string(c.line).substr(9)) << "what it does";
        // No release here, unlike the boots: the helmet came from make, so TearDown releases it.
        hero->equipment->unequip(EquipmentSlot_Head);
        if (c.worn_boots > 0.0f)
            hero->equipment->unequip(EquipmentSlot_Boots)->release();
        panel->clear();
    }
}

TEST_F(Properties_LabelTest, ThePriceLineFollowsTheStoreAndMoneyHasNone)
{
    struct Case
    {
        const char* what;
        ItemType type;
        bool buying;
        const char* price; // "" for no line
    };
    // Money gets the same price of 10 as the others, so it is the type that hides the line and not
    // a missing price. It also comes after a case with a visible line, which the panel has to hide
    // again without a clear.
    const Case cases[] = {{"selling", ItemType_Regular, false, "Sell Value: 5"},
                          {"buying", ItemType_Regular, true, "Buy Value: 15"},
                          {"money", ItemType_Money, false, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Item* thing = make(std::string("Thing"), c.type);
        thing->price = Gold(10);
        panel->add_item_rows(thing, PROPS_AT, "", c.buying);
        EXPECT_EQ(panel->price_font->is_visible(), *c.price != '\0');
        // For money the check stops at visibility; whatever text the hidden font still holds does
        // not matter.
        if (*c.price != '\0')
        {
            EXPECT_EQ(panel->price_font->get_text(), c.price);
        }
    }
}

TEST_F(Properties_LabelTest, AnItemsEffectsReadTheirChanceAndWhomTheyHit)
{
    Item* dagger = make(std::string("Dagger"), ItemType_Regular);
    StatusEffect* poison = make_effect("Poison");
    // The last field tells whom the effect hits: false adds "(Self)". A chance of 0.25 reads 25%,
    // while a certain one, 1.0, is left out and only the blank after the name remains, "Poison ".
    dagger->effects.push_back(StatusEffectRef{poison, 0.25f, false});
    dagger->effects.push_back(StatusEffectRef{poison, 1.0f, true});
    panel->add_item_rows(dagger, PROPS_AT, "", false);
    EXPECT_EQ(row_texts(), (std::vector<std::string>{"Poison(Self) 25%", "Poison "}));
    for (const Properties_Label::Property* row : panel->rows)
    {
        EXPECT_EQ(row->colour, PROPS_ORANGE);
        EXPECT_TRUE(row->icon->is_visible());
        EXPECT_EQ(row->icon->get_width(), 30.0f) << "a 24-pixel picture grows to the box";
        EXPECT_GE(row->icon->get_bounds().x, panel->position.x + 7.5f) << "and stays inside the frame";
        EXPECT_GT(row->text_position.x, row->icon->get_bounds().get_right()) << "the text right of it";
    }
    EXPECT_GT(panel->rows[1]->text_position.y, panel->rows[0]->text_position.y) << "one under the other";

    // The gem has no effects or operations; its row comes from the item type alone.
    Item* gem = make(std::string("Gem"), ItemType_Treasure);
    panel->add_item_rows(gem, PROPS_AT, "", false);
    EXPECT_EQ(row_texts(), std::vector<std::string>{"Treasure"});
}

TEST_F(Properties_LabelTest, ContentNumbersBeyondAnIntShowTheirBoundInsteadOfUndefinedValues)
{
    // Content can hold any float: the panel shows what the int range allows (a plain cast would be undefined).
    struct Case
    {
        const char* what;
        float value;
        const char* restore;
        const char* chance;
        const char* power;
    };
    // Values beyond the int range stop at its ends, 2147483647 and -2147483648, and not-a-number
    // reads 0. The chance is a percentage, so it is scaled by a hundred before it is bounded. A
    // null restore means the text is not checked for that case.
    const Case cases[] = {
        {"huge", 1.0e30f, "+2147483647 HP", "Poison 2147483647%", "Defense: 2147483647"},
        {"not a number", std::nanf(""), nullptr, "Poison 0%", "Defense: 0"},
        {"huge below zero", -1.0e30f, nullptr, "Poison -2147483648%", "Defense: -2147483648"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Item* drink = potion();
        drink->operations.back()->amount = c.value;
        // The effect hits the target, so the text has no "(Self)"; since none of these chances is
        // exactly 1, the percentage is written out.
        drink->effects.push_back(StatusEffectRef{make_effect("Poison"), c.value, true});
        panel->add_item_rows(drink, PROPS_AT, "", false);
        if (c.restore != nullptr)
        {
            EXPECT_EQ(panel->stats_font->get_text(), c.restore);
        }
        EXPECT_EQ(row_texts(), std::vector<std::string>{c.chance});
        panel->clear();

        Armor* helmet = make<Armor>(std::string("Helmet"), ArmorType_Head);
        helmet->power = c.value;
        panel->add_item_rows(helmet, PROPS_AT, "", false);
        EXPECT_EQ(panel->stats_font->get_text(), c.power);
        panel->clear();
    }
}

TEST_F(Properties_LabelTest, AStatusEffectShowsItsTurnsLeftAndWhatItDoes)
{
    load_language("english", {{"Turns left", "Turns left: %i"}, {"each turn", "each turn"}});
    StatusEffect* bleeding = make_effect("Bleeding");
    // Differs from the 3 turns on the hero, so the text shows that the panel reads the stack's
    // counter and not the effect's full length.
    bleeding->turns = 5;
    bleeding->turn_operations.push_back(props_operation(Stat_CurrentHp, Modifier_Add, -2.0f));
    bleeding->turn_operations.back()->affects_current = true;
    put_on_hero(bleeding, 3);
    panel->add_status_effect_rows(bleeding, PROPS_AT);
    ASSERT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->title_font->get_text(), "Bleeding");
    EXPECT_EQ(panel->target, nullptr);
    ASSERT_EQ(panel->rows.size(), 2u);
    EXPECT_EQ(panel->rows[0]->text, "Turns left: 3");
    EXPECT_EQ(panel->rows[0]->colour, PROPS_ORANGE);
    // Effect rows write one decimal, "-2.0", where a potion's restore line writes whole numbers.
    // Operations run on each turn end with the translated "each turn".
    EXPECT_EQ(panel->rows[1]->text, "-2.0 " + stat_display_name(Stat_CurrentHp) + " each turn");
    EXPECT_EQ(panel->rows[1]->colour, PROPS_RED);

    bleeding->permanent = true;
    // An effect leaves target null, so this second call with the same effect builds the rows anew
    // without a clear. The row for the turns goes and the row for the operation stays.
    panel->add_status_effect_rows(bleeding, PROPS_AT);
    EXPECT_EQ(panel->rows.size(), 1u) << "a permanent effect has no turns left";
}

TEST_F(Properties_LabelTest, MultipliersReadAsPercentChanges)
{
    const std::string power = stat_display_name(Stat_MeleePower);
    struct Case
    {
        float amount;
        std::string text;
        Orvane::Color colour;
    };
    // A multiplier m reads as (m - 1) * 100: 1.2 gives +20.0%, 0.5 gives -50.0% and 0 gives
    // -100.0%. A factor of 1 changes nothing, so it is grey although it is written with a plus.
    const Case cases[] = {{1.2f, "+20.0% " + power + " ", PROPS_GREEN},
                          {0.5f, "-50.0% " + power + " ", PROPS_RED},
                          {0.0f, "-100.0% " + power + " ", PROPS_RED},
                          {1.0f, "+0.0% " + power + " ", PROPS_GREY}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.amount);
        StatusEffect* blessing = make_effect("Blessing");
        // Permanent leaves out the row for the turns, so rows[0] is the operation.
        blessing->permanent = true;
        blessing->start_operations.push_back(props_operation(Stat_MeleePower, Modifier_Multiply, c.amount));
        panel->add_status_effect_rows(blessing, PROPS_AT);
        ASSERT_EQ(panel->rows.size(), 1u);
        EXPECT_EQ(panel->rows[0]->text, c.text);
        EXPECT_EQ(panel->rows[0]->colour, c.colour);
    }
    StatusEffect* vigour = make_effect("Vigour");
    vigour->permanent = true;
    // An addition to the hit points without affects_current reads as a change of the maximum,
    // hence "Max". The blank at the end stands where a turn operation would say "each turn".
    vigour->start_operations.push_back(props_operation(Stat_Hp, Modifier_Add, 10.0f));
    panel->add_status_effect_rows(vigour, PROPS_AT);
    ASSERT_EQ(panel->rows.size(), 1u);
    EXPECT_EQ(panel->rows[0]->text, "+10.0 Max " + stat_display_name(Stat_Hp) + " ");
}

TEST_F(Properties_LabelTest, ACreatureShowsOneRowPerEffectInForce)
{
    // The two Poisons are separate effects with their own stacks. They are not merged by name, and
    // the rows keep the order of the hero's list.
    put_on_hero(make_effect("Poison"), 3);
    put_on_hero(make_effect("Haste"), 2);
    put_on_hero(make_effect("Poison"), 1);
    // The same method takes a creature in place of an item; it then lists the effects on it and
    // shows no price.
    panel->add_item_rows(hero, PROPS_AT, "", false);
    EXPECT_EQ(row_texts(), (std::vector<std::string>{"Poison", "Haste", "Poison"}));
    EXPECT_FALSE(panel->price_font->is_visible());
    panel->clear();
}

// Language lines that do not fit their values would read or write memory through printf: the source shows instead.
TEST_F(Properties_LabelTest, LanguageLinesThatDoNotFitShowTheSourceAndAreLoggedOnce)
{
    // The two faulty lines fall back differently. The source "Turns left" has no placeholder, so
    // it appears without its number, while "Requires %s Handling" is still filled in with "bow".
    load_language("english",
                  {{"Turns left", "Turns left: %s %s"}, {"Requires %s Handling", "Requires %n"}, {"bow", "bow"}});
    StatusEffect* bleeding = make_effect("Bleeding");
    put_on_hero(bleeding, 3);
    Weapon* bow = make<Weapon>(std::string("Bow"), WeaponType_Bow, WeaponCategory_Ranged);
    // The second round has to show the same texts again while the log stays at one line per fault.
    for (int i = 0; i < 2; ++i)
    {
        panel->add_status_effect_rows(bleeding, PROPS_AT);
        ASSERT_FALSE(panel->rows.empty());
        EXPECT_EQ(panel->rows[0]->text, "Turns left");
        panel->add_item_rows(bow, PROPS_AT, "", false);
        EXPECT_EQ(panel->stats_font->get_text(), "Requires bow Handling");
        panel->clear();
    }
    EXPECT_EQ(log_lines_with("\"Turns left: %s %s\""), 1);
    EXPECT_EQ(log_lines_with("\"Requires %n\""), 1);
}

TEST_F(Properties_LabelTest, ThePanelKeepsFivePixelsInsideTheScreen)
{
    Item* thing = make(std::string("Thing"), ItemType_Regular);
    panel->add_item_rows(thing, Orvane::Vector2<float>(2.0f, 3.0f), "", false);
    EXPECT_EQ(panel->position, Orvane::Vector2<float>(5.0f, 5.0f));
    // A null item is allowed and hides the panel.
    panel->add_item_rows(nullptr, PROPS_AT, "", false);
    EXPECT_FALSE(panel->is_visible()) << "nothing to show";

    // A larger screen, changed while the panel exists: the limits have to come from the current
    // back buffer. For x that gives 1280 - 300 - 5 = 975.
    gfx.get_presentation()->back_buffer_width = 1280;
    gfx.get_presentation()->back_buffer_height = 720;
    panel->set_width(300.0f);
    panel->set_height(100.0f);
    panel->position = Orvane::Vector2<float>(1200.0f, 300.0f);
    panel->keep_on_screen();
    EXPECT_EQ(panel->position, Orvane::Vector2<float>(975.0f, 295.0f));

    // A whole panel asked for there moves with everything on it.
    thing->description = std::string(40, 'x');
    panel->add_item_rows(thing, Orvane::Vector2<float>(1200.0f, 700.0f), "Drop", false);
    const Orvane::Rectangle<float> bounds = panel->get_bounds();
    // The screen's 1280 and 720 less the five pixels give 1275 and 715.
    EXPECT_EQ(bounds.get_right(), 1275.0f);
    // The top edge is a whole pixel; the height need not be.
    EXPECT_NEAR(bounds.get_bottom(), 715.0f, 1.0f);
    // The button's far corner and the description's left edge show that the parts moved along with
    // the background.
    EXPECT_TRUE(bounds.contains(panel->buttons[0]->get_bounds().bottom_right()));
    EXPECT_GE(panel->description_font->position.x, bounds.x);
}

TEST_F(Properties_LabelTest, ClicksRunTheButtonUnderThePointerAndAlwaysClose)
{
    struct Case
    {
        const char* what;
        int button; // -1: between the two
        std::vector<std::string> actions;
    };
    const Case cases[] = {{"on Drop", 1, {"Drop"}}, {"on Drink", 0, {"Drink"}}, {"between the buttons", -1, {}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The recorder lives as long as the fixture, so the calls of the previous pass have to go.
        recorder.calls.clear();
        Item* drink = show_with_buttons();
        ASSERT_EQ(panel->buttons.size(), 2u);
        const Orvane::Rectangle<float> first = panel->buttons[0]->get_bounds();
        const Orvane::Rectangle<float> second = panel->buttons[1]->get_bounds();
        // For the gap, x lies halfway between the first button's right edge and the second's left
        // edge, and y lies 5 pixels below their top, within the button's height of 20. Otherwise
        // the point is the button's centre.
        const Orvane::Vector2<float> point =
            c.button < 0 ? Orvane::Vector2<float>((first.get_right() + second.x) / 2.0f, first.y + 5.0f)
                         : panel->buttons[static_cast<size_t>(c.button)]->position;
        // Makes sure the gap is still on the panel, so that case tests a click that misses the
        // buttons and not one outside the panel.
        ASSERT_TRUE(panel->contains(point));
        panel->click_at(point);
        ASSERT_EQ(recorder.calls.size(), c.actions.size());
        for (size_t i = 0; i < c.actions.size(); ++i)
        {
            EXPECT_EQ(recorder.calls[i].first, c.actions[i]);
            EXPECT_EQ(recorder.calls[i].second, drink);
        }
        EXPECT_FALSE(panel->is_visible());
        EXPECT_EQ(panel->target, nullptr);
        EXPECT_TRUE(panel->action_callback.is_empty());
        EXPECT_TRUE(panel->buttons.empty());
    }
}

TEST_F(Properties_LabelTest, HoveringHighlightsOnlyTheButtonUnderThePointer)
{
    show_with_buttons();
    ASSERT_EQ(panel->buttons.size(), 2u);
    panel->hover_at(panel->buttons[1]->position);
    EXPECT_FALSE(panel->buttons[0]->is_highlighted());
    EXPECT_TRUE(panel->buttons[1]->is_highlighted());
    // The highlight is both a flag and another picture, and both have to change.
    EXPECT_EQ(panel->buttons[1]->get_area_name(), Properties_Label::ACTION_BUTTON_HOVER);
    panel->hover_at(panel->buttons[0]->position);
    EXPECT_TRUE(panel->buttons[0]->is_highlighted());
    EXPECT_FALSE(panel->buttons[1]->is_highlighted());
    panel->hover_at(Orvane::Vector2<float>(0.0f, 0.0f));
    EXPECT_FALSE(panel->buttons[0]->is_highlighted());

    // A pooled button comes back plain, whatever it showed when it went.
    panel->hover_at(panel->buttons[1]->position);
    panel->clear();
    show_with_buttons();
    // Looks at every button, because the one that was highlighted may come back in either place.
    for (const ImageButton* button : panel->buttons)
    {
        EXPECT_FALSE(button->is_highlighted());
        EXPECT_EQ(button->get_area_name(), Properties_Label::ACTION_BUTTON);
    }
}

TEST_F(Properties_LabelTest, TheSameTargetIsNotRebuiltAndItsReleaseHidesThePanel)
{
    Item* drink = show_with_buttons();
    // Holds the addresses, so the comparison below shows that the very same buttons stayed and not
    // just equal ones.
    const std::vector<ImageButton*> shown = panel->buttons;
    const Orvane::Vector2<float> where = panel->position;
    // Hiding is not clearing: the target stays. The next call with the same item only shows the
    // panel again and ignores the new position, the "Eat" button and the buying flag.
    panel->set_visible(false);
    panel->add_item_rows(drink, Orvane::Vector2<float>(400.0f, 300.0f), "Eat", true);
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->buttons, shown);
    EXPECT_EQ(panel->position, where);
    EXPECT_FALSE(panel->action_callback.is_empty()) << "still bound";

    // The test releases the item itself, so it must leave the list before TearDown would release
    // it again.
    items.erase(std::find(items.begin(), items.end(), drink));
    drink->release();
    EXPECT_FALSE(panel->is_visible());
    EXPECT_EQ(panel->target, nullptr);
    panel->click_at(where);
    EXPECT_TRUE(recorder.calls.empty()) << "nothing runs for a target that is gone";
}

TEST_F(Properties_LabelTest, DepthPutsTheBackgroundBehindAndEverythingElseAtTheDepth)
{
    Item* dagger = make(std::string("Dagger"), ItemType_Regular);
    // The effect and the "Drop" button are there so that a row's icon and a button exist to be
    // checked.
    dagger->effects.push_back(StatusEffectRef{make_effect("Poison"), 1.0f, true});
    panel->add_item_rows(dagger, PROPS_AT, "Drop", false);
    panel->set_depth(0.3f);
    EXPECT_FLOAT_EQ(panel->depth, 0.3f + Properties_Label::BACKGROUND_BEHIND);
    for (const Orvane::Object2d* part : panel->parts)
        EXPECT_FLOAT_EQ(part->depth, 0.3f);
    EXPECT_FLOAT_EQ(panel->rows[0]->icon->depth, 0.3f);
    EXPECT_FLOAT_EQ(panel->buttons[0]->depth, 0.3f);
}

TEST_F(Properties_LabelTest, ALeftClickOnAGridCellShowsItsItemWithoutActions)
{
    Menu_Item_Container grid(Orvane::Vector2<float>(100.0f, 50.0f), 7, 5, 42.0f, 0.0f);
    grid.setup();
    grid.set_visible(true);
    Item* drink = potion();
    items.erase(std::find(items.begin(), items.end(), drink)); // the grid releases what it holds
    ASSERT_TRUE(grid.place_item_at(drink, 1, 1));
    Orvane::Mouse* mouse = Orvane::Mouse::instance;
    ASSERT_NE(mouse, nullptr);
    const auto left_click = [&](const Orvane::Vector2<float>& at)
    {
        grid.on_mouse_down(at);
        // The release has to show in the mouse's state while the grid handles the button going up.
        // It is taken back at once so that it does not leak into the next click.
        mouse->released_now[Orvane::Mouse::BUTTON_LEFT] = true;
        grid.on_mouse_up(at);
        mouse->released_now[Orvane::Mouse::BUTTON_LEFT] = false;
    };

    left_click(Orvane::Vector2<float>(200.0f, 150.0f)); // an empty cell
    EXPECT_FALSE(panel->is_visible());
    left_click(drink->position);
    // The grid was not given the panel, yet the fixture's panel is the one that opens.
    ASSERT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->target, drink);
    EXPECT_EQ(panel->title_font->get_text(), "Red Potion");
    EXPECT_TRUE(panel->buttons.empty());
    EXPECT_EQ(panel->price_font->get_text(), "Sell Value: 5");
    // The panel opens 10 pixels left of and above the item's position.
    EXPECT_EQ(panel->position, drink->position - Orvane::Vector2<float>(10.0f, 10.0f));
}
