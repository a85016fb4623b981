/*
 * Plays the game-pad general menu through its menu manager with a virtual controller and key
 * events, and checks which tab is current, which tabs are on offer and what a shop does to both.
 * The fixture's helpers send input, step the frame and return the manager's answer; open and
 * open_shop are the two ways in. Slides matter to the order of calls: after opening or closing, a
 * test settles before it asks for the next change of visibility. The menu, its windows and the
 * quest tab are also reached through static instance pointers, so a test must leave none of them
 * set.
 */
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Properties_Label.h"

#include "engine/core/Scene2d.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "engine/input/KeyCode.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/ItemDefinition.h"
#include "game/gui/GameDialogBox.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Tab_Inventory.h"
#include "game/menus/GeneralMenu_Tab_Skills.h"
#include "game/menus/GeneralMenu_Tab_Store.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_InventoryGamePad.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/QuestSlot.h"
#include "game/menus/StoreMenu.h"
#include "game/menus/StoreMenu_GamePad.h"
#include "game/rules/Item.h"
#include "game/rules/Quest.h"
#include "game/rules/QuestManager.h"
#include "game/rules/ShopKeeper.h"
#include "tests/game/gui/HudFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Murkhollow;
using Orvane::Vector2;

namespace
{
// The expected positions in the shop test are worked out from this size, which the fixture gives
// to both tab pictures.
constexpr float GM_TAB_BUTTON_WIDTH = 90.0f;
constexpr float GM_TAB_BUTTON_HEIGHT = 30.0f;

// Goods come from the keeper's own stock: the database only has to exist.
class GeneralMenuTestDatabase : public Database
{
public:
    // There is a single closing line, so the keeper has no choice of words and the closing test
    // can compare them exactly.
    GeneralMenuTestDatabase() : Database(EMPTY) { dictionary[ShopKeeper::CLOSING_LINES] = {"Come back soon."}; }
};

class GeneralMenuTestKeeper : public ShopKeeper
{
public:
    // The fixture's unique_ptr owns the keeper, so nothing else may delete it.
    GeneralMenuTestKeeper() { auto_delete = false; }
    // Records the words instead of showing them, which lets a test count how often the keeper
    // spoke. The caller gets a null balloon.
    SpeechBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    void stock_plain_goods(int count)
    {
        // The items are allocated here and left to the stock, named good_0, good_1 and so on.
        for (int i = 0; i < count; ++i)
        {
            auto* item = new Item(ItemType_Regular);
            item->name = "good_" + std::to_string(i);
            get_stock().push_back(item);
        }
    }
    std::vector<std::string> said;
};

// The general menu of a game-pad run at the centre of the 640 x 480 screen, registered with a menu manager; the
// pad is an SDL virtual controller, the one the profile names, and every tap goes through the manager on the frame
// the button goes up, as the game screen hands it on.
class GeneralMenu_GamepadTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        profile->gamepad_mode = true;
        Orvane::SpriteSheet* sheet = resources.get_sprite_sheet("game_menus");
        const struct
        {
            const char* name;
            float width, height;
        } areas[] = {{"tab_normal", GM_TAB_BUTTON_WIDTH, GM_TAB_BUTTON_HEIGHT},
                     {"tab_selected", GM_TAB_BUTTON_WIDTH, GM_TAB_BUTTON_HEIGHT},
                     {"journal_menu", 300.0f, 300.0f}};
        for (const auto& wanted : areas)
        {
            // All three areas are cut from the same corner of one texture, because these tests
            // compare sizes and positions and no pixels. An origin in the middle makes a button's
            // position its centre.
            auto* area = new Orvane::SpriteSheetArea();
            area->name = wanted.name;
            area->texture_name = "blocks";
            area->source = Orvane::Rectangle<float>(0.0f, 0.0f, wanted.width, wanted.height);
            area->origin = Vector2<float>(wanted.width / 2.0f, wanted.height / 2.0f);
            sheet->add_area(area);
        }
        gui_scene = std::make_unique<Orvane::Scene2d>();
        screen.gui_scene = gui_scene.get();
        quests = std::make_unique<QuestManager>();
        // The profile has to name this very pad, as the taps come from it.
        profile->gamepad_id = plug_in_pad();
        manager = std::make_unique<guiMenuManager>();
        menu = std::make_unique<GeneralMenu_Gamepad>(Vector2<float>(320.0f, 240.0f), Vector2<int>(7, 5),
                                                     Vector2<int>(5, 6), 42.0f);
        manager->add_menu(menu.get());
    }
    void TearDown() override
    {
        // The menu goes before the keeper and the quests it may still point to. The dialog box is
        // released while the scene exists, and the screen's raw pointer to the scene is cleared
        // before the scene is destroyed.
        menu.reset();
        keeper.reset();
        quests.reset();
        GameDialogBox::release_instance();
        screen.gui_scene = nullptr;
        gui_scene.reset();
        HudFixture::TearDown();
    }

    VirtualPad& pad() { return *pads.back(); }
    // Down, then up; the manager's answer on the release frame.
    bool tap(SDL_GameControllerButton button)
    {
        pad().set_button(button, true);
        step();
        // The manager is asked on the press frame too, as it would be in a running game, but that
        // answer is dropped.
        manager->route_pad_button_pressed(pad().pad());
        pad().set_button(button, false);
        step();
        return manager->route_pad_button_pressed(pad().pad());
    }
    bool pull(SDL_GameControllerAxis trigger)
    {
        pad().set_axis(trigger, 32767);
        step();
        manager->route_pad_button_pressed(pad().pad());
        // A trigger at rest stands at -32768, the bottom of its axis, and not at 0 like a centred
        // stick.
        pad().set_axis(trigger, -32768);
        step();
        return manager->route_pad_button_pressed(pad().pad());
    }
    // The menu slides in and out; a request in the middle of a slide is ignored.
    void settle() { run(400.0f); }
    // Unlike tap, this returns the answer of the frame on which the key goes down; the release
    // only readies the key for the next call.
    bool key(SDL_Keycode code)
    {
        push_key(code, true);
        step();
        const bool taken = manager->route_key_input();
        push_key(code, false);
        step();
        return taken;
    }
    void open() { menu->show(true, false); }
    // The keeper's shop opened through the game screen, as walking into the keeper does, the menu slid in.
    void open_shop(int goods = 3)
    {
        // A keeper from an earlier shop is destroyed by this assignment, after the new one has
        // been built. The goods are stocked before the shop opens, so the store window finds them
        // when it is bound to the keeper.
        keeper = std::make_unique<GeneralMenuTestKeeper>();
        keeper->stock_plain_goods(goods);
        screen.open_store(keeper.get());
        settle();
    }
    std::vector<std::string> shown_buttons() const
    {
        std::vector<std::string> out;
        // Goes by each tab's available flag, in tab order. A tab that is not on offer keeps its
        // place in the vector, so indices stay the same with and without a shop.
        for (size_t i = 0; i < menu->tabs.size(); ++i)
            if (menu->tabs[i]->available)
                out.push_back(menu->tabs[i]->name);
        return out;
    }
    std::string current() const { return menu->tabs[static_cast<size_t>(menu->tab_index)]->name; }
    StoreMenu_GamePad* store_window() const { return menu->store_tab()->menu; }
    Menu_InventoryGamePad* inventory_window() const { return menu->inventory_tab()->menu; }

    std::unique_ptr<Orvane::Scene2d> gui_scene;
    std::unique_ptr<QuestManager> quests;
    GeneralMenuTestDatabase content;
    std::unique_ptr<GeneralMenuTestKeeper> keeper;
    std::unique_ptr<GeneralMenu_Gamepad> menu;
};

TEST_F(GeneralMenu_GamepadTest, FourTabsOpenOnTheInventoryWithTheStoreOutOfReach)
{
    EXPECT_EQ(GeneralMenu_Gamepad::instance, menu.get());
    EXPECT_EQ(Menu_Journal::instance, nullptr) << "the general menu is no journal window";
    ASSERT_EQ(menu->tabs.size(), 4u);
    EXPECT_EQ(shown_buttons(), (std::vector<std::string>{"Inventory", "Skills", "Quests"}));
    // Buy is built and holds index 0 even while it is not on offer, hence Inventory is 1, Skills 2
    // and Quests 3.
    EXPECT_EQ(menu->tabs[0]->name, "Buy");
    EXPECT_EQ(menu->tab_index, GeneralMenu_Gamepad::TAB_INVENTORY);
    EXPECT_EQ(menu->current_tab, menu->tabs[1]);
    EXPECT_EQ(Menu_Inventory::instance, inventory_window());
    EXPECT_EQ(StoreMenu::instance, store_window());
    EXPECT_EQ(JournalTab_Quests::instance, menu->tabs[3]);
    EXPECT_EQ(menu->ability_menu(), dynamic_cast<GeneralMenu_Tab_Skills*>(menu->tabs[2])->menu);
    ASSERT_EQ(menu->tab_buttons.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(menu->tab_buttons[i]->is_highlighted(), i == 1) << "button " << i;
    EXPECT_EQ(menu->get_scaled_size(), Vector2<float>(690.0f, 500.0f));
    EXPECT_EQ(menu->dimmer->color, Orvane::Color(0, 0, 0, 190));
    // A greater depth is farther from the viewer.
    EXPECT_GT(menu->dimmer->depth, menu->depth) << "behind everything of the menu";
    ASSERT_NE(menu->close_glyph->get_label(), nullptr);
    EXPECT_EQ(menu->close_glyph->get_label()->get_text(), "CLOSE");
}

TEST_F(GeneralMenu_GamepadTest, ShouldersAndTriggersStepThroughTheTabsSkippingTheStore)
{
    open();
    struct Case
    {
        const char* how;
        bool trigger;
        int button; // SDL button or axis
        const char* tab;
    };
    // The steps run in turn on one open menu, each from the tab the last one reached. RB on Quests
    // goes round to Inventory and LB on Inventory back to Quests, so both directions pass over
    // Buy.
    const Case cases[] = {
        {"RB", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Skills"},
        {"RB", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Quests"},
        {"RB", false, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Inventory"},
        {"LB", false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Quests"},
        {"LB", false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Skills"},
        {"LB", false, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Inventory"},
        {"RT", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Skills"},
        {"RT", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Quests"},
        {"RT", true, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Inventory"},
        {"LT", true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Quests"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.how << " to " << c.tab);
        const bool taken = c.trigger ? pull(static_cast<SDL_GameControllerAxis>(c.button))
                                     : tap(static_cast<SDL_GameControllerButton>(c.button));
        EXPECT_TRUE(taken);
        EXPECT_EQ(current(), c.tab);
        // Exactly one tab may be active and one button lit after each step, which catches a switch
        // that forgets to turn off the tab it leaves.
        for (size_t i = 0; i < menu->tabs.size(); ++i)
        {
            const bool is_current = static_cast<int>(i) == menu->tab_index;
            EXPECT_EQ(menu->tabs[i]->active, is_current) << "tab " << i;
            EXPECT_EQ(menu->tab_buttons[i]->is_highlighted(), is_current) << "button " << i;
        }
    }
}

TEST_F(GeneralMenu_GamepadTest, TheLbGlyphShowsItsPressedPictureWhileLtIsHeld)
{
    open();
    ImageButtonGamePadButton* lb = menu->shoulder_buttons[0];
    EXPECT_FALSE(lb->is_highlighted());
    pad().set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    // Only the frame is stepped and the manager is not asked, so the picture has to follow the
    // held trigger without any tab switch.
    step();
    EXPECT_TRUE(lb->is_highlighted()) << "LT is LB's alternate";
    EXPECT_FALSE(menu->shoulder_buttons[1]->is_highlighted());
    pad().set_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    step();
    EXPECT_FALSE(lb->is_highlighted());
}

TEST_F(GeneralMenu_GamepadTest, AShopLeavesOnlyBuyAndInventorySideBySideRightOfTheLbGlyph)
{
    open_shop();
    EXPECT_EQ(current(), "Buy");
    EXPECT_EQ(shown_buttons(), (std::vector<std::string>{"Buy", "Inventory"}));
    EXPECT_TRUE(store_window()->is_visible());
    EXPECT_EQ(store_window()->keeper, keeper.get()) << "the store tab is bound to the keeper";
    EXPECT_TRUE(inventory_window()->is_shop_open()) << "selling is possible";

    const Orvane::Rectangle<float> frame = menu->frame->get_bounds();
    // Positions are centres. With the frame's left edge at 320 - 345 = -25 the glyph stands at x =
    // 20, and each button follows one width plus 10 further on: Buy at 120 and Inventory at 220.
    const float lb_x = frame.x + GM_TAB_BUTTON_WIDTH / 2.0f;
    const float row_y = frame.y - GM_TAB_BUTTON_HEIGHT / 2.0f;
    EXPECT_EQ(menu->shoulder_buttons[0]->position, Vector2<float>(lb_x, row_y));
    EXPECT_EQ(menu->tab_buttons[0]->position, Vector2<float>(lb_x + GM_TAB_BUTTON_WIDTH + 10.0f, row_y));
    EXPECT_EQ(menu->tab_buttons[1]->position, Vector2<float>(lb_x + 2.0f * (GM_TAB_BUTTON_WIDTH + 10.0f), row_y));

    // With two tabs on offer each step lands on the other one, whichever shoulder is pressed. The
    // loop starts from Buy and ends on Inventory, where the LB loop takes over.
    for (const char* tab : {"Inventory", "Buy", "Inventory"})
    {
        EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
        EXPECT_EQ(current(), tab);
    }
    for (const char* tab : {"Buy", "Inventory"})
    {
        EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
        EXPECT_EQ(current(), tab);
    }
}

TEST_F(GeneralMenu_GamepadTest, ClosingDuringAShopEndsItAndTheNextOpeningShowsTheInventory)
{
    open_shop();
    EXPECT_TRUE(keeper->said.empty()) << "opening the shop says no goodbye";
    EXPECT_EQ(screen.get_store_keeper(), keeper.get());
    // One press of B has to undo everything the shop set up: the keeper's goodbye, the screen's
    // keeper, the menu's shop state and both windows. All of it is checked before settle, so it
    // cannot wait for the slide to end.
    EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(keeper->said, (std::vector<std::string>{"Come back soon."})) << "closing says it once";
    EXPECT_EQ(screen.get_store_keeper(), nullptr) << "walking into the keeper opens the shop again";
    EXPECT_FALSE(menu->is_visible());
    EXPECT_FALSE(store_window()->is_visible());
    EXPECT_FALSE(menu->shop_open);
    EXPECT_EQ(menu->shopkeeper, nullptr);
    EXPECT_FALSE(inventory_window()->is_shop_open());
    EXPECT_FALSE(inventory_window()->is_visible()) << "the inventory window hides with the menu";
    settle();

    open();
    EXPECT_EQ(current(), "Inventory");
    EXPECT_TRUE(inventory_window()->is_visible());
    EXPECT_EQ(shown_buttons(), (std::vector<std::string>{"Inventory", "Skills", "Quests"}));
}

TEST_F(GeneralMenu_GamepadTest, AfterTheShopTheInventoryOpensWithItsFirstItemDescribed)
{
    // Without an item in slot 0 there would be nothing to describe when the bag opens.
    auto* ring = new Item(ItemType_Regular);
    ring->name = "ring";
    ASSERT_TRUE(inventory_window()->add_item(ring, 0));
    struct Case
    {
        const char* name;
        std::vector<SDL_GameControllerButton> in_shop; // before B closes it
    };
    // All cases share one menu and one bag, so whatever a round leaves in the bag is still there
    // in the next. Each round opens its own shop with a new keeper.
    const Case cases[] = {
        {"shop only looked at", {}},
        {"a good bought", {SDL_CONTROLLER_BUTTON_A}},
        {"the bag looked at in the shop", {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        open_shop();
        for (SDL_GameControllerButton button : c.in_shop)
            tap(button);
        EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_B));
        settle();
        // Y, as the game screen takes it.
        screen.toggle_menu(menu.get());
        settle();
        Menu_InventoryGamePad* bag = inventory_window();
        ASSERT_TRUE(bag->is_visible());
        // The target is compared with whatever slot 0 holds at that moment, so what was picked or
        // looked at in the shop must not carry over.
        EXPECT_EQ(bag->popup_target, bag->slots[0]->item);
        EXPECT_TRUE(bag->popup->is_visible()) << "the first item is described at once";
        EXPECT_EQ(bag->popup->position, bag->position + bag->popup_offset);
        // The next round opens a shop at once, and that request would be lost if the menu were
        // still open or sliding out.
        menu->set_visible(false);
        settle();
    }
}

TEST_F(GeneralMenu_GamepadTest, APressTheCurrentWindowTakesSwitchesNoTab)
{
    open();
    menu->select_tab(GeneralMenu_Gamepad::TAB_SKILLS);
    // The chooser takes up and down; the visible menu takes the rest without switching.
    for (SDL_GameControllerButton button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                             SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START})
    {
        // Closing would return the menu to Inventory, so finding Skills still current also shows
        // that none of these presses closed it. The toggle on Y belongs to the game screen, which
        // tap goes round.
        EXPECT_TRUE(tap(button));
        EXPECT_EQ(current(), "Skills");
    }
}

TEST_F(GeneralMenu_GamepadTest, WhileTheAbandonQuestionIsOpenNothingSwitchesAndBClosesUnanswered)
{
    auto* quest = new Quest();
    quest->title = "Rats";
    quest->description = "Short.";
    // The quest is entered twice: in the manager, which is asked at the end whether it is still
    // held, and in the tab, which needs a slot for X to act on.
    quests->quests.push_back(quest);
    JournalTab_Quests::instance->add_quest(quest);
    open();
    menu->select_tab(GeneralMenu_Gamepad::TAB_QUESTS);
    EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_X));
    ASSERT_NE(GameDialogBox::instance, nullptr);
    ASSERT_TRUE(GameDialogBox::instance->is_visible()) << "X asks whether to abandon the quest";
    // The presses are reported as taken although the tab stays, so the open question swallows them
    // and nothing behind the menu sees them.
    EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    EXPECT_TRUE(pull(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    EXPECT_TRUE(pull(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    EXPECT_EQ(current(), "Quests");

    // A single B closes the question and the menu together. It counts as no answer, so the quest
    // is kept and no slot is left waiting in QuestSlot::asking.
    EXPECT_TRUE(tap(SDL_CONTROLLER_BUTTON_B));
    EXPECT_FALSE(menu->is_visible());
    EXPECT_FALSE(GameDialogBox::instance->is_visible()) << "the question goes unanswered";
    EXPECT_EQ(QuestSlot::asking, nullptr);
    EXPECT_EQ(quests->quests.size(), 1u) << "the quest is still held";
    EXPECT_EQ(current(), "Inventory");
}

TEST_F(GeneralMenu_GamepadTest, ITogglesTheMenuAndNSelectsTheNextTab)
{
    EXPECT_TRUE(key(SDLK_i));
    EXPECT_TRUE(menu->is_visible());
    settle();
    // N steps in the same order as RB, from Inventory to Skills to Quests. No settle is needed
    // between tab changes, since the menu itself does not slide.
    EXPECT_TRUE(key(SDLK_n));
    EXPECT_EQ(current(), "Skills");
    EXPECT_TRUE(key(SDLK_n));
    EXPECT_EQ(current(), "Quests");
    EXPECT_TRUE(key(SDLK_i));
    EXPECT_FALSE(menu->is_visible());
    // Once the slide is over, a refused N can only be due to the menu being closed.
    settle();
    EXPECT_FALSE(key(SDLK_n)) << "N does nothing while the menu is closed";
    EXPECT_EQ(current(), "Inventory") << "closing returned the menu to the inventory";
}

TEST_F(GeneralMenu_GamepadTest, TheJournalKeyOpensSwitchesToAndClosesTheQuests)
{
    const SDL_Keycode journal = SDLK_q;
    // The test presses Q itself, so a different default binding stops it here and not in a
    // puzzling failure further down.
    ASSERT_EQ(config->keys[KeyAction_Quests], Orvane::KeyCode_Q);
    // From a closed menu one press both opens it and chooses Quests, in place of the usual
    // Inventory. The button and the active flag are checked as well, so the opening must not leave
    // Inventory lit.
    EXPECT_TRUE(key(journal));
    EXPECT_TRUE(menu->is_visible());
    EXPECT_EQ(current(), "Quests");
    EXPECT_TRUE(menu->tab_buttons[3]->is_highlighted());
    EXPECT_FALSE(menu->tab_buttons[1]->is_highlighted());
    EXPECT_TRUE(menu->tabs[3]->active);
    settle();

    EXPECT_TRUE(key(journal));
    EXPECT_FALSE(menu->is_visible()) << "closes while Quests is current";
    settle();

    open();
    menu->select_tab(GeneralMenu_Gamepad::TAB_SKILLS);
    EXPECT_TRUE(key(journal));
    EXPECT_TRUE(menu->is_visible());
    EXPECT_EQ(current(), "Quests") << "switches from another tab";

    // The shop needs a closed and settled menu to open into.
    menu->set_visible(false);
    settle();
    open_shop();
    // The refused key is left for others to take, and it neither closes the menu nor ends the
    // shop.
    EXPECT_FALSE(key(journal)) << "Quests cannot be chosen while a shop is open";
    EXPECT_TRUE(menu->is_visible());
    EXPECT_EQ(current(), "Buy");
}

TEST_F(GeneralMenu_GamepadTest, ShuttingDownWithTheStoreTabOpenOnAKeeperLeavesNothingBehind)
{
    // Keeper and menu point at each other's data during a shop, so both orders of destruction are
    // tried. The round that destroys the menu first comes first.
    for (bool keeper_first : {false, true})
    {
        SCOPED_TRACE(keeper_first ? "keeper goes first" : "menu goes first");
        open_shop(4);
        Item* good = keeper->get_stock()[0];
        // The window's slot and the keeper's stock hold the same Item pointer, so only one side
        // may delete it.
        ASSERT_EQ(store_window()->slots[0]->item, good);
        if (keeper_first)
        {
            keeper.reset();
            // A dying keeper has to clear the pointers to itself in the menu and the store window;
            // otherwise destroying the menu next would reach a freed keeper.
            EXPECT_EQ(menu->shopkeeper, nullptr);
            EXPECT_EQ(store_window()->keeper, nullptr);
            menu.reset();
        }
        else
        {
            menu.reset();
            // Four goods are still in the stock after the menu has gone, so the window's slots
            // gave up their items without removing them from the keeper.
            EXPECT_EQ(keeper->get_stock().size(), 4u) << "the keeper's goods stay the keeper's";
            keeper.reset();
        }
        EXPECT_EQ(GeneralMenu_Gamepad::instance, nullptr);
        EXPECT_EQ(StoreMenu::instance, nullptr);
        EXPECT_EQ(Menu_Inventory::instance, nullptr);
        EXPECT_EQ(JournalTab_Quests::instance, nullptr);
        // The next round needs a menu again, and the manager was only ever given the old one's raw
        // pointer, so the new menu is registered anew. It can take over the instance pointers
        // because the checks above found them null.
        menu = std::make_unique<GeneralMenu_Gamepad>(Vector2<float>(320.0f, 240.0f), Vector2<int>(7, 5),
                                                     Vector2<int>(5, 6), 42.0f);
        manager->add_menu(menu.get());
    }
}
} // namespace
