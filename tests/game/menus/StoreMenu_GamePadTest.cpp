/*
 * Drives the game-pad store page through its real objects: a keeper with goods, the hero's bag and
 * gold, and a virtual pad whose events are pumped through frames and then handed to the store by
 * hand. The store turns a press into a cursor move or a purchase, and the tests read the result
 * from its cells, panel, balloon and gold text, and from the bag and the keeper's stock. A keeper
 * has to be stocked and bound before the page is shown, because showing selects and describes the
 * first cell. Many checks concern ownership: goods belong to the keeper until bought, and either
 * the store or the keeper may go first.
 */
#include "game/menus/StoreMenu_GamePad.h"
#include "engine/core/Reference.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad_SDL.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Database.h"
#include "game/data/Gold.h"
#include "game/data/ItemDefinition.h"
#include "game/gui/ImageButton.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/Menu_Inventory.h"
#include "game/play/GameScreen.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"
#include "support/VirtualPad.h"
#include "tests/game/gui/GuiInputFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The keeper's sentences the pad store shows or causes, and plain potions for a restock.
class PadStoreDatabase : public Murkhollow::Database
{
public:
    using Item = Murkhollow::Item;
    PadStoreDatabase() : Database(EMPTY)
    {
        for (const char* potion : {"hp_tube", "hp_bottle", "hp_elixir", "mana_tube", "mana_bottle", "mana_elixir"})
        {
            // The definition is handed over to the items list as a raw pointer; this class keeps
            // no copy and never deletes it.
            auto* definition = new Murkhollow::ItemDefinition();
            definition->name = potion;
            definition->item_type = Murkhollow::ItemType_Drink;
            definition->prob = 1.0f;
            definition->item_lvl = 100; // never among the other goods
            items.push_back(definition);
        }
        dictionary["SHOPKEEPER_INVENTORY_FULL"] = {"No room."};
        dictionary[Murkhollow::ShopKeeper::CLOSING_LINES] = {"Come back soon."};
        dictionary[Murkhollow::ShopKeeper::EMPTY_LINES] = {"Nothing left, friend."};
        dictionary["SHOPKEEPER_SELLING"] = {"A fine choice."};
    }
    // Looks nothing up: any name gives a new drink that carries only its type and that name, so
    // the result is never null and the price is left as the item's constructor set it.
    Item* create_item(const std::string& item_name) override
    {
        auto* item = new Item(Murkhollow::ItemType_Drink);
        item->name = item_name;
        return item;
    }
    // The kind is ignored, so a request for any kind also gives a drink.
    Item* create_item_of_kind(int, const std::string& item_name) override { return create_item(item_name); }
};

// Records what it says over its own head, and keeps goods of its own without a restock.
class PadStoreKeeper : public Murkhollow::ShopKeeper
{
public:
    using Item = Murkhollow::Item;
    // The fixture's unique_ptr destroys the keeper, so auto_delete is off to leave it with a
    // single owner.
    PadStoreKeeper() { auto_delete = false; }
    // Makes no balloon and so returns null. The tests read the recorded words to tell a line said
    // on the floor from one shown in the store's own balloon.
    Murkhollow::SpeechBalloon* say(const std::string& words) override
    {
        said.push_back(words);
        return nullptr;
    }
    // Puts the goods straight into the stock, in the order of their numbers, so stock index i is
    // "pad_good_i". It has to run before the store is filled from this keeper.
    void stock_goods(int count, int price)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* item = new Item(Murkhollow::ItemType_Regular);
            item->name = "pad_good_" + std::to_string(i);
            item->price = Murkhollow::Gold(price);
            get_stock().push_back(item);
        }
    }
    std::vector<std::string> said;
};

// The pad store of a 3 x 2 grid on the 640 x 480 screen, with the hero's inventory and the screen its purchases
// need, in game-pad mode with one virtual pad plugged in. Pad presses reach the store in the frame they were let go,
// as the general menu passes them on.
class StoreMenu_GamePadTest : public GuiInputFixture
{
protected:
    using Item = Murkhollow::Item;
    using StoreMenu_GamePad = Murkhollow::StoreMenu_GamePad;
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 2;

    // Builds from the bottom up: the game-pad mode, the settings, the database and the current
    // screen are in place before the bag and the store are made. The pad comes last, and the
    // helpers reach it as the last entry of pads.
    void SetUp() override
    {
        GuiInputFixture::SetUp();
        profile->gamepad_mode = true;
        config = std::make_unique<Murkhollow::ConfigManager>();
        content = std::make_unique<PadStoreDatabase>();
        screen = std::make_unique<Murkhollow::GameScreen>();
        Murkhollow::GameScreen::instance = screen.get();
        bag = std::make_unique<Murkhollow::Menu_Inventory>();
        store = std::make_unique<StoreMenu_GamePad>(Orvane::Vector2<float>(20.0f, 30.0f), COLUMNS, ROWS, 42.0f);
        store->slide_direction = Murkhollow::Slide_Bottom;
        store->setup();
        plug_in_pad();
    }
    // The store goes first, while the keeper it may still be bound to is alive. The global screen
    // pointer is cleared before its screen is destroyed, so that it never dangles, and only if it
    // still points to this one.
    void TearDown() override
    {
        store.reset();
        keeper.reset();
        bag.reset();
        if (Murkhollow::GameScreen::instance == screen.get())
            Murkhollow::GameScreen::instance = nullptr;
        screen.reset();
        content.reset();
        config.reset();
        GuiInputFixture::TearDown();
    }

    // The tab's part: binds the keeper with `goods` goods at `price` gold each, then shows the page.
    void open_on_keeper(int goods, int price)
    {
        // A second call in one test destroys the earlier keeper while the store is still bound to
        // it, so the store has to drop that keeper by itself before fill binds the new one.
        keeper = std::make_unique<PadStoreKeeper>();
        keeper->stock_goods(goods, price);
        // Filling comes before showing: the page describes its first cell when it appears, and an
        // unfilled grid would give an empty panel.
        store->fill(keeper.get());
        store->set_visible(true);
    }
    // What the store answered to the button, in the frame it was let go.
    bool tap_store(SDL_GameControllerButton button)
    {
        // The press and the release get a frame each, so the pad sees two separate changes. The
        // store is asked right after the second frame, with no further pump, because the release
        // counts as new only in that frame.
        VirtualPad& pad = *pads.back();
        pad.set_button(button, true);
        pump_and_frame();
        pad.set_button(button, false);
        pump_and_frame();
        return store->on_pad_button_pressed(pad.pad());
    }
    // What the store answered to the left stick pushed along the axis, in the frame it crossed the threshold.
    bool push_stick(SDL_GameControllerAxis axis, Sint16 value)
    {
        VirtualPad& pad = *pads.back();
        pad.set_axis(axis, value);
        pump_and_frame();
        const bool used = store->on_pad_button_pressed(pad.pad());
        // The answer was taken while the stick was still out. Centring it and running one more
        // frame lets the next push cross the threshold afresh.
        pad.set_axis(axis, 0);
        pump_and_frame();
        return used;
    }
    std::vector<int> highlighted_cells() const
    {
        // Gathers every highlighted cell instead of stopping at the first, so comparing with a
        // list of one also proves that no earlier highlight was left on.
        std::vector<int> cells;
        for (size_t i = 0; i < store->slots.size(); ++i)
        {
            if (store->slots[i]->highlighted)
                cells.push_back(static_cast<int>(i));
        }
        return cells;
    }
    std::vector<std::string> panel_buttons() const
    {
        std::vector<std::string> names;
        for (const Murkhollow::ImageButton* button : store->props->buttons)
            names.push_back(button->name);
        return names;
    }
    void fill_the_bag()
    {
        // The index is only a place for the answer; the loop ends when no slot is free. If an add
        // failed, ASSERT_TRUE would leave this helper at once instead of looping for ever, but the
        // calling test would go on.
        int free_cell = 0;
        while (bag->first_free_slot(&free_cell))
            ASSERT_TRUE(bag->add_item(new Item(Murkhollow::ItemType_Regular), 0));
    }
    void advance(float ms)
    {
        // Time is passed in by hand, to the page and its balloon alike, so limits such as 4000 ms
        // can be checked to the millisecond without waiting.
        store->update(ms);
        store->balloon->update(ms);
    }

    std::unique_ptr<Murkhollow::ConfigManager> config;
    std::unique_ptr<PadStoreDatabase> content;
    std::unique_ptr<Murkhollow::GameScreen> screen;
    std::unique_ptr<Murkhollow::Menu_Inventory> bag;
    std::unique_ptr<StoreMenu_GamePad> store;
    std::unique_ptr<PadStoreKeeper> keeper;
};
} // namespace

TEST_F(StoreMenu_GamePadTest, OpeningSelectsAndDescribesTheFirstCellOrShowsAnEmptyPanel)
{
    // The filled keeper comes first on purpose: the pass with no goods then also shows that the
    // selection, rows and buttons of the earlier pass are gone.
    for (int goods : {2, 0})
    {
        SCOPED_TRACE(goods);
        profile->gold = Murkhollow::Gold(1000);
        open_on_keeper(goods, 10);
        EXPECT_EQ(store->cursor, Orvane::Vector2<int>(0, 0));
        EXPECT_EQ(highlighted_cells(), std::vector<int>{0});
        EXPECT_EQ(store->props->position, store->position + store->props_offset) << "the panel stands beside the grid";
        if (goods > 0)
        {
            EXPECT_EQ(store->selected_item, keeper->get_stock()[0]);
            EXPECT_EQ(store->props->target, keeper->get_stock()[0]);
            EXPECT_EQ(panel_buttons(), std::vector<std::string>{"Buy"});
            EXPECT_EQ(store->props->button_for_action("Buy"), Orvane::PadButton_A);
        }
        else
        {
            EXPECT_EQ(store->selected_item, nullptr);
            EXPECT_EQ(store->props->target, nullptr);
            EXPECT_TRUE(store->props->rows.empty());
            EXPECT_TRUE(store->props->buttons.empty());
        }
        // Hidden so that the next pass really goes through showing again, which is what puts the
        // cursor back on the first cell.
        store->set_visible(false);
    }
}

TEST_F(StoreMenu_GamePadTest, TheCursorWalksTheGridAndStaysAtItsEdges)
{
    profile->gold = Murkhollow::Gold(1000);
    open_on_keeper(COLUMNS * ROWS, 10);
    struct Move
    {
        const char* what;
        SDL_GameControllerButton button;
        Orvane::Vector2<int> after;
    };
    // Each step starts where the one before ended, so the order matters: the walk goes right to
    // (2, 0), down to (2, 1) and back to (1, 0), bumping into all four edges on the way.
    const Move moves[] = {
        {"up at the top row stays", SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 0}},
        {"left at the first column stays", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {0, 0}},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}},
        {"right to the last column", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {2, 0}},
        {"right at the last column stays", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {2, 0}},
        {"down to the last row", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {2, 1}},
        {"down at the last row stays", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {2, 1}},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {1, 1}},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, {1, 0}},
    };
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.what);
        EXPECT_TRUE(tap_store(move.button)) << "a move is taken even at an edge";
        EXPECT_EQ(store->cursor, move.after);
        // Cells are numbered row by row: (2, 1) is 1 * 3 + 2 = 5, the last of the six.
        const int cell = move.after.y * COLUMNS + move.after.x;
        EXPECT_EQ(highlighted_cells(), std::vector<int>{cell});
        EXPECT_EQ(store->props->target, store->slots[static_cast<size_t>(cell)]->item);
    }

    // The left stick moves as the d-pad does.
    EXPECT_TRUE(push_stick(SDL_CONTROLLER_AXIS_LEFTY, 32767));
    // SDL's vertical stick axis is positive downwards, so the full positive push led from (1, 0)
    // to (1, 1).
    EXPECT_EQ(store->cursor, Orvane::Vector2<int>(1, 1));
    EXPECT_TRUE(push_stick(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    EXPECT_EQ(store->cursor, Orvane::Vector2<int>(0, 1));

    EXPECT_FALSE(tap_store(SDL_CONTROLLER_BUTTON_X)) << "a button of no use here is left to the menu";
    EXPECT_EQ(store->cursor, Orvane::Vector2<int>(0, 1));

    // Hiding and showing again starts on the first cell.
    store->set_visible(false);
    store->fill(keeper.get());
    store->set_visible(true);
    EXPECT_EQ(store->cursor, Orvane::Vector2<int>(0, 0));
    EXPECT_EQ(highlighted_cells(), std::vector<int>{0});
}

TEST_F(StoreMenu_GamePadTest, ABuysTheSelectedGoodAndLeavesTheCursorOnItsEmptyCell)
{
    open_on_keeper(3, 10);
    // Kept before the purchase, since afterwards index 1 of the stock is a different good.
    Item* good = keeper->get_stock()[1];
    const int price = Murkhollow::StoreMenu::buy_price(good).get_amount();
    // Exactly the price: it shows that equal gold is enough, and the 0 left over that the whole
    // price and no more was taken. The gold changes after the page opened, so it is the move right
    // that describes the good against it.
    profile->gold = Murkhollow::Gold(price);
    ASSERT_TRUE(tap_store(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    ASSERT_EQ(store->props->target, good);

    EXPECT_TRUE(tap_store(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(bag->slots[0]->item, good);
    EXPECT_EQ(profile->gold.get_amount(), 0);
    // The stock closes up from three goods to two, but the cells do not: the third good stays in
    // its cell and this one is empty. After a purchase a cell's index is therefore no longer a
    // stock index.
    EXPECT_EQ(store->slots[1]->item, nullptr);
    EXPECT_EQ(keeper->get_stock().size(), 2u);
    EXPECT_EQ(store->cursor, Orvane::Vector2<int>(1, 0));
    EXPECT_EQ(highlighted_cells(), std::vector<int>{1});
    EXPECT_EQ(store->selected_item, nullptr);
    EXPECT_EQ(store->props->target, nullptr) << "a bought good is never left described";
    EXPECT_TRUE(store->props->buttons.empty());

    EXPECT_FALSE(tap_store(SDL_CONTROLLER_BUTTON_A)) << "an empty cell offers nothing";
    EXPECT_EQ(profile->gold.get_amount(), 0);
}

TEST_F(StoreMenu_GamePadTest, WithTooLittleGoldTheGoodIsDescribedWithoutABuyAndANotTaken)
{
    open_on_keeper(1, 10);
    Item* good = keeper->get_stock()[0];
    const int price = Murkhollow::StoreMenu::buy_price(good).get_amount();
    // One gold below the price is the nearest amount that must fail.
    profile->gold = Murkhollow::Gold(price - 1);
    // The gold was set after the page was shown, so the cell is selected again to have the panel
    // weigh the good against the new amount.
    store->select_cursor_cell();
    EXPECT_EQ(store->props->target, good);
    EXPECT_TRUE(store->props->buttons.empty());

    EXPECT_FALSE(tap_store(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(store->slots[0]->item, good);
    EXPECT_EQ(profile->gold.get_amount(), price - 1);
    EXPECT_EQ(bag->slots[0]->item, nullptr);
}

TEST_F(StoreMenu_GamePadTest, AFullInventoryMakesTheFiguresBalloonSayTheKeepersLine)
{
    // Filled before the page opens, and with plenty of gold, so that room is the only thing the
    // purchase lacks.
    fill_the_bag();
    profile->gold = Murkhollow::Gold(1000);
    open_on_keeper(1, 10);
    EXPECT_FALSE(store->balloon->is_visible()) << "the balloon waits for a line";

    // The press counts as used although nothing is bought, because the Buy was on offer and the
    // keeper answered it. With too little gold there is no Buy and the press is refused.
    EXPECT_TRUE(tap_store(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(store->slots[0]->item, keeper->get_stock()[0]) << "nothing bought";
    EXPECT_EQ(profile->gold.get_amount(), 1000);
    ASSERT_TRUE(store->balloon->is_visible());
    EXPECT_EQ(store->balloon->get_text()->get_text(), "No room.");
    EXPECT_TRUE(keeper->said.empty()) << "the line is the figure's, not said on the floor";
}

TEST_F(StoreMenu_GamePadTest, AKeeperWithNothingLeftSaysSoInTheFiguresBalloon)
{
    open_on_keeper(0, 10);
    // Five turns remain, so the keeper is still without goods when the hero speaks to it.
    keeper->set_turns_to_restock(5);
    // The hero's talk goes to the keeper, not to the store; being bound, the keeper passes its
    // line on to the page.
    keeper->interact();
    ASSERT_TRUE(store->balloon->is_visible());
    EXPECT_EQ(store->balloon->get_text()->get_text(), "Nothing left, friend.");
    EXPECT_TRUE(keeper->said.empty()) << "not over the keeper on the floor";
}

TEST_F(StoreMenu_GamePadTest, AKeeperLineStaysFourSecondsAndASecondLineRestartsTheTime)
{
    open_on_keeper(1, 10);
    store->show_keeper_line("first");
    advance(3000.0f);
    store->show_keeper_line("second");
    EXPECT_EQ(store->balloon->get_text()->get_text(), "second");
    // By now 3000 + 3999 = 6999 ms have passed since the first line, well beyond its own 4000, so
    // a balloon still visible proves that the time was restarted. One more millisecond reaches
    // 4000 exactly, and that already hides it.
    advance(3999.0f);
    EXPECT_TRUE(store->balloon->is_visible()) << "the second line's 4000 ms started when it was said";
    advance(1.0f);
    EXPECT_FALSE(store->balloon->is_visible());
    EXPECT_FALSE(store->balloon->is_enabled());

    // The balloon's top-left corner stands 5 pixels right of the figure's top-right corner.
    store->show_keeper_line("third");
    const Orvane::Rectangle<float> figure = store->mini_keeper->get_bounds();
    const Orvane::Rectangle<float> box = store->balloon->get_bounds();
    EXPECT_NEAR(box.x, figure.x + figure.width + 5.0f, 0.5f);
    EXPECT_NEAR(box.y, figure.y, 0.5f);
}

TEST_F(StoreMenu_GamePadTest, TheGoldTextCatchesUpWithAPurchaseWithin300Ms)
{
    profile->gold = Murkhollow::Gold(500);
    open_on_keeper(1, 10);
    // An update of no length is enough to show the gold for the first time, and the refresh
    // interval is counted from here.
    advance(0.0f);
    EXPECT_EQ(store->money_font->get_text(), Murkhollow::Gold(500).to_string()) << "the first update shows the gold";
    // Bought just after a refresh: the longest wait there is.
    ASSERT_TRUE(tap_store(SDL_CONTROLLER_BUTTON_A));
    const int left = profile->gold.get_amount();
    // The two amounts must differ, or the text could not show whether it had been refreshed.
    ASSERT_LT(left, 500);
    // At 299 ms the old amount still stands; the next single millisecond completes the 300 and
    // brings the new one.
    advance(299.0f);
    EXPECT_EQ(store->money_font->get_text(), Murkhollow::Gold(500).to_string());
    advance(1.0f);
    EXPECT_EQ(store->money_font->get_text(), Murkhollow::Gold(left).to_string());
}

TEST_F(StoreMenu_GamePadTest, AScreenResizeKeepsThePageWhereItsTabPutIt)
{
    profile->gold = Murkhollow::Gold(1000);
    open_on_keeper(2, 10);
    // Differs from the (20, 30) the store was built with, so the checks can tell the home position
    // from the first one. The resize keeps the same 640 x 480, which leaves the placing itself as
    // the only thing under test.
    store->set_home_position(Orvane::Vector2<float>(40.0f, 60.0f));
    store->on_screen_resize(640, 480);
    EXPECT_EQ(store->position, Orvane::Vector2<float>(40.0f, 60.0f)) << "not the floating store's right edge";
    // The figure and the panel have to follow the page by their fixed offsets; moving the page
    // alone would leave them behind.
    EXPECT_EQ(store->mini_keeper->position, store->position + store->mini_keeper_offset);
    EXPECT_EQ(store->props->position, store->position + store->props_offset);
    EXPECT_EQ(store->props->target, keeper->get_stock()[0]) << "still described where the panel stands now";
}

TEST_F(StoreMenu_GamePadTest, HidingKeepsTheKeeperAndTheShopsEndSaysGoodbyeOnceAndKeepsItsGoods)
{
    open_on_keeper(4, 10);
    // A copy of the pointers, so the later comparison checks that the same goods are there in the
    // same order.
    const std::vector<Item*> goods = keeper->get_stock();
    // Another tab chosen: the page hides, the keeper stays bound and says nothing.
    store->set_visible(false);
    EXPECT_TRUE(keeper->said.empty());
    EXPECT_EQ(store->keeper, keeper.get());

    // Called twice on purpose: the first call unbinds the keeper, so the second finds none to say
    // goodbye and the line is recorded once.
    store->close_shop();
    store->close_shop();
    EXPECT_EQ(keeper->said, std::vector<std::string>{"Come back soon."});
    EXPECT_EQ(store->keeper, nullptr);
    for (const auto* slot : store->slots)
        EXPECT_EQ(slot->item, nullptr);
    EXPECT_EQ(keeper->get_stock(), goods) << "the cells let go without releasing the keeper's goods";

    // The goods no longer reach the store: one that goes now must not touch its cells (ASan would see it).
    Item* gone = goods[0];
    // Sends only the notice and releases nothing here, so all four goods must still be in the
    // stock.
    gone->notify_listeners();
    EXPECT_EQ(keeper->get_stock().size(), 4u) << "the store no longer takes goods out of the stock";
}

TEST_F(StoreMenu_GamePadTest, SettingTheGridUpAgainShowsTheSameGoodsWithoutReleasingThem)
{
    open_on_keeper(4, 10);
    const std::vector<Item*> before = keeper->get_stock();
    // The keeper is still bound and the page shown, so the new cells have to be filled again from
    // the same stock, and the old ones must go without releasing what they held.
    store->setup();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(store->slots[i]->item, before[i]);
    EXPECT_EQ(keeper->get_stock(), before);
}

TEST_F(StoreMenu_GamePadTest, AKeeperThatGoesWhileBoundEmptiesAndHidesThePageWithoutALine)
{
    profile->gold = Murkhollow::Gold(1000);
    open_on_keeper(3, 10);
    // Something must be selected first, or the null checks after the keeper has gone would prove
    // nothing.
    ASSERT_NE(store->selected_item, nullptr);
    // Destroys the keeper and its goods while cells, selection and panel all still point to them;
    // the store has to let go of everything during this call.
    keeper.reset();
    EXPECT_EQ(store->keeper, nullptr);
    EXPECT_FALSE(store->is_visible());
    EXPECT_EQ(store->selected_item, nullptr);
    EXPECT_EQ(store->props->target, nullptr);
    for (const auto* slot : store->slots)
        EXPECT_EQ(slot->item, nullptr);
    // Nothing of the keeper is read again: showing, a press and hiding find no keeper.
    store->set_visible(true);
    EXPECT_FALSE(tap_store(SDL_CONTROLLER_BUTTON_A));
    store->set_visible(false);
}

TEST_F(StoreMenu_GamePadTest, ARestockWhileShownDescribesTheNewGoodNotAReleasedOne)
{
    profile->gold = Murkhollow::Gold(1000);
    open_on_keeper(2, 10);
    // Kept only to compare addresses. The restock releases this good, so the pointer must not be
    // followed afterwards.
    Item* old = store->selected_item;
    ASSERT_NE(old, nullptr);
    // With one turn left, the single take_turn that follows brings the restock.
    keeper->set_turns_to_restock(1);
    keeper->take_turn();
    ASSERT_FALSE(keeper->get_stock().empty());
    Item* fresh = keeper->get_stock()[0];
    ASSERT_EQ(store->slots[0]->item, fresh);
    EXPECT_NE(store->selected_item, old) << "the released good is forgotten";
    // The cells change with the restock itself, but the panel is described anew only in the
    // store's update, so a frame has to pass before its target is checked.
    advance(16.0f);
    EXPECT_EQ(store->props->target, fresh) << "the next frame describes the new good";
    // The press buys the cell's new good, never the released one (ASan would see that).
    EXPECT_TRUE(tap_store(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(bag->slots[0]->item, fresh);
}

TEST_F(StoreMenu_GamePadTest, ShuttingDownWhileBoundLeavesTheGoodsToTheKeeper)
{
    open_on_keeper(3, 10);
    const std::vector<Item*> goods = keeper->get_stock();
    // The store goes while its cells still hold the keeper's goods; letting go of a cell must not
    // release its item.
    store.reset();
    EXPECT_EQ(keeper->get_stock(), goods);
    // The equal list proves only that the pointers are the same, so each good is also read, which
    // a released one would not survive under ASan.
    for (Item* good : goods)
        EXPECT_EQ(good->type, Murkhollow::ItemType_Regular) << "still alive";
}
