#include "game/menus/GeneralMenu_Properties_Label.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/SpriteBatch.h"
#include "engine/graphics/SpriteBatchGroup.h"
#include "engine/graphics/SpriteBatchItem.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/PadButton.h"
#include "game/data/Database.h"
#include "game/data/Localization.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/rules/Item.h"
#include "tests/game/gui/HudFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pad_panel_test
{
using namespace Murkhollow;
using Orvane::Vector2;

const Vector2<float> PANEL_SIZE(350.0f, 320.0f);
const Vector2<float> PANEL_AT(100.0f, 80.0f);
constexpr float GLYPH = 20.0f; // the test glyphs are 20 x 20, hung from their centres

// The pad panel of the inventory's size over the HUD fixture (640 x 480, glyphs of the test font advance 10
// pixels), with its frame and the four face buttons' glyphs. Items shown are the fixture's.
class GeneralMenu_Properties_LabelTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        add_areas("game_menus", {{Properties_Label::BACKGROUND, 0, 170.0f, 60.0f}});
        add_areas("xbox_controller_buttons", {{"button_x", 5, GLYPH, GLYPH},
                                              {"button_x_pressed", 6, GLYPH, GLYPH},
                                              {"button_y", 5, GLYPH, GLYPH},
                                              {"button_y_pressed", 6, GLYPH, GLYPH}});
        make_database();
        panel = std::make_unique<GeneralMenu_Properties_Label>(PANEL_SIZE, 0.13f);
        panel->clear();
    }
    void TearDown() override
    {
        panel.reset();
        for (Item* item : items)
            item->release();
        items.clear();
        localization.reset();
        database.reset();
        HudFixture::TearDown();
    }

    void add_areas(const std::string& sheet_name, const std::vector<GuiTestResources::Area>& areas)
    {
        Orvane::SpriteSheet* sheet = resources.get_sprite_sheet(sheet_name);
        for (const GuiTestResources::Area& wanted : areas)
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = wanted.name;
            area->texture_name = "blocks";
            area->source = Orvane::Rectangle<float>(static_cast<float>(wanted.block * GuiTestResources::BLOCK), 0.0f,
                                                    wanted.width, wanted.height);
            area->origin = Vector2<float>(wanted.width / 2.0f, wanted.height / 2.0f);
            sheet->add_area(area);
        }
    }
    void make_database()
    {
        database = std::make_unique<Database>(Database::EMPTY);
        database->config.items_buy_value_mult = 1.5f;
        database->config.items_sell_value_mult = 0.5f;
    }
    // The translations of the given language, which becomes the current one.
    void load_language(const std::string& language, const std::vector<std::pair<std::string, std::string>>& lines)
    {
        std::filesystem::create_directories(temp / "database/lang");
        std::ofstream file(temp / ("database/lang/" + language + ".lang"));
        file << "<lines>";
        for (const auto& [original, translation] : lines)
            file << "<line original=\"" << original << "\">" << translation << "</line>";
        file << "</lines>";
        file.close();
        resources.set_root_folder(temp / "");
        // The language reloads the content: the database and the run stand aside meanwhile.
        database.reset();
        GameScreen::instance = nullptr;
        localization = std::make_unique<Localization>();
        localization->set_language(language);
        GameScreen::instance = &screen;
        make_database();
        ASSERT_EQ(localization->current_language(), language);
    }
    Item* potion()
    {
        auto* item = new Item(ItemType_Drink);
        item->name = "Red Potion";
        item->label = "Red Potion";
        item->description = "Heals";
        item->price = Gold(10);
        // With a picture the buttons start a margin into the panel, as every item of the game has one.
        item->set_sprite("abilities", "icon");
        items.push_back(item);
        return item;
    }
    void show(const std::string& actions) { panel->add_item_rows(potion(), PANEL_AT, actions, false); }

    // Pad button -> (glyph shown, label text) of every button on the panel.
    std::map<int, std::pair<std::string, std::string>> glyphs() const
    {
        std::map<int, std::pair<std::string, std::string>> out;
        for (ImageButton* button : panel->buttons)
        {
            auto* glyph = dynamic_cast<ImageButtonGamePadButton*>(button);
            if (glyph == nullptr)
                continue;
            out[glyph->bound_button] = {glyph->get_area_name(), glyph->get_label()->get_text()};
        }
        return out;
    }
    // How many sprites one draw of the panel queues, and how many of them are its 170 x 60 frame.
    std::pair<int, int> sprites_drawn()
    {
        Orvane::SpriteBatch batch;
        batch.begin();
        panel->draw();
        const Orvane::SpriteBatchGroup* group = batch.get_current_group();
        int frames = 0;
        for (int i = 0; i < group->item_count; ++i)
        {
            const Orvane::Rectangle<float>& source = group->items[static_cast<size_t>(i)]->source;
            frames += source.width == 170.0f && source.height == 60.0f ? 1 : 0;
        }
        const int count = group->item_count;
        batch.reset_groups();
        return {count, frames};
    }

    std::unique_ptr<Database> database;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<GeneralMenu_Properties_Label> panel;
    std::vector<Item*> items;
};

TEST_F(GeneralMenu_Properties_LabelTest, EachActionGetsTheFaceButtonItsCompanionsLeaveIt)
{
    using Binding = std::map<int, std::string>;
    const struct
    {
        const char* actions;
        Binding expected;
    } cases[] = {
        {"Drink|Drop", {{Orvane::PadButton_A, "Drink"}, {Orvane::PadButton_Y, "Drop"}}},
        {"Eat|Drop", {{Orvane::PadButton_A, "Eat"}, {Orvane::PadButton_Y, "Drop"}}},
        {"Use|Drop", {{Orvane::PadButton_A, "Use"}, {Orvane::PadButton_Y, "Drop"}}},
        {"Equip|Drop", {{Orvane::PadButton_X, "Equip"}, {Orvane::PadButton_Y, "Drop"}}},
        {"Drink|Sell|Drop",
         {{Orvane::PadButton_A, "Drink"}, {Orvane::PadButton_Y, "Sell"}, {Orvane::PadButton_X, "Drop"}}},
        // X and Y are taken: the item cannot be dropped from the pad while the store is open.
        {"Equip|Sell|Drop", {{Orvane::PadButton_X, "Equip"}, {Orvane::PadButton_Y, "Sell"}}},
        {"Sell|Drop", {{Orvane::PadButton_Y, "Sell"}, {Orvane::PadButton_X, "Drop"}}},
        {"Unequip", {{Orvane::PadButton_X, "Unequip"}}},
        {"Buy", {{Orvane::PadButton_A, "Buy"}}},
        {"Drop", {{Orvane::PadButton_Y, "Drop"}}},
    };
    const std::map<int, std::string> glyph_names = {{Orvane::PadButton_A, "button_a"},
                                                    {Orvane::PadButton_X, "button_x"},
                                                    {Orvane::PadButton_Y, "button_y"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.actions);
        panel->clear();
        show(c.actions);
        EXPECT_EQ(panel->bound_actions(), c.expected);
        ASSERT_EQ(panel->buttons.size(), c.expected.size());
        for (const auto& [pad_button, glyph] : glyphs())
        {
            EXPECT_EQ(glyph.first, glyph_names.at(pad_button));
            EXPECT_EQ(glyph.second, c.expected.at(pad_button)) << "the label is the action";
            std::string action;
            EXPECT_TRUE(panel->action_for_button(pad_button, action));
            EXPECT_EQ(action, c.expected.at(pad_button));
        }
    }
}

TEST_F(GeneralMenu_Properties_LabelTest, ButtonsStandTwoToARowFromTheBottomEdge)
{
    // "Use" takes A again in the fourth place: the rows follow the actions, not the map.
    show("Drink|Sell|Drop|Use");
    ASSERT_EQ(panel->buttons.size(), 4u);
    const float bottom = PANEL_AT.y + PANEL_SIZE.y;
    // The content starts a margin in; a glyph hangs from its centre; a column is at least 110 wide.
    const float left = PANEL_AT.x + 22.0f + GLYPH / 2.0f;
    const float second = left + 110.0f + 22.0f;
    // The second row lies below the first, and both inside the panel: the last one stands on the bottom edge.
    const float first_row = bottom - GLYPH - (GLYPH + 22.0f);
    const Vector2<float> expected[] = {
        {left, first_row}, {second, first_row}, {left, bottom - GLYPH}, {second, bottom - GLYPH}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(panel->buttons[i]->name);
        EXPECT_FLOAT_EQ(panel->buttons[i]->position.x, expected[i].x);
        EXPECT_FLOAT_EQ(panel->buttons[i]->position.y, expected[i].y);
        // The label reads right of its glyph.
        EXPECT_GT(panel->buttons[i]->get_label()->position.x, panel->buttons[i]->get_bounds().get_right());
    }
    // Three actions: the third alone on the second row.
    panel->clear();
    show("Drink|Sell|Drop");
    ASSERT_EQ(panel->buttons.size(), 3u);
    EXPECT_FLOAT_EQ(panel->buttons[2]->position.x, left);
    EXPECT_FLOAT_EQ(panel->buttons[2]->position.y, bottom - GLYPH);
    EXPECT_FLOAT_EQ(panel->buttons[0]->position.y, first_row);
    // One or two actions: one row, on the bottom edge.
    panel->clear();
    show("Drink|Drop");
    EXPECT_FLOAT_EQ(panel->buttons[0]->position.y, bottom - GLYPH);
    EXPECT_FLOAT_EQ(panel->buttons[1]->position.y, bottom - GLYPH);
    // The panel keeps its size whatever it holds.
    EXPECT_EQ(panel->get_scaled_size(), PANEL_SIZE);
    EXPECT_EQ(panel->position, PANEL_AT);
}

TEST_F(GeneralMenu_Properties_LabelTest, AfterClearTheFrameStillDrawsAndTheButtonsStartAfresh)
{
    show("Drink|Sell|Drop");
    const std::pair<int, int> shown = sprites_drawn();
    EXPECT_GT(shown.first, 1);
    EXPECT_EQ(shown.second, 1) << "the frame once, not again under the base's drawing";
    panel->clear();
    EXPECT_FALSE(panel->is_visible());
    EXPECT_EQ(sprites_drawn(), std::make_pair(1, 1)) << "only the frame";
    EXPECT_TRUE(panel->bound_actions().empty());

    show("Drink|Drop");
    std::string action;
    ASSERT_TRUE(panel->action_for_button(Orvane::PadButton_Y, action));
    EXPECT_EQ(action, "Drop");
}

TEST_F(GeneralMenu_Properties_LabelTest, AButtonWithoutAnActionLeavesTheOutStringAlone)
{
    show("Drink|Drop");
    std::string action = "untouched";
    for (int pad_button : {int(Orvane::PadButton_B), int(Orvane::PadButton_X), int(Orvane::PadButton_LeftShoulder), -1, 99})
    {
        SCOPED_TRACE(pad_button);
        EXPECT_FALSE(panel->action_for_button(pad_button, action));
        EXPECT_EQ(action, "untouched");
    }
}

TEST_F(GeneralMenu_Properties_LabelTest, ALongTranslatedLabelWrapsToEndTenPixelsInsideTheRightEdge)
{
    load_language("english", {{"Drop", "Throw it away on the floor right here and now"}});
    show("Drink|Drop");
    ImageButton* drop = panel->buttons[1];
    ASSERT_EQ(drop->name, "Drop") << "the untranslated action names the button";
    Orvane::Font* label = drop->get_label();
    EXPECT_NE(label->get_text().find('\n'), std::string::npos);
    const float right = PANEL_AT.x + PANEL_SIZE.x;
    EXPECT_LE(label->get_bounds().get_right(), right - 10.0f);
    EXPECT_GT(label->get_bounds().get_right(), right - 10.0f - 40.0f) << "it uses the room it has";
    // The lines it gained grow it both ways from the glyph's line.
    EXPECT_LT(drop->label_offset.y, 0.0f);
}
} // namespace pad_panel_test
