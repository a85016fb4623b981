// Trading as the player does it, through the run's screen: walking into a shopkeeper on a floor, buying, selling
// and buying back, closing the store in each way the game has, and the inventory's own moves. Every sequence ends
// with the hero's gold and every item counted: the bag's cells, the keeper's stock, the worn gear and the floor hold
// each item once, nothing is lost, and nothing released is still shown (ASan would see it read).
#include "engine/graphics/Font.h"
#include "engine/input/Mouse.h"
#include "game/data/Database.h"
#include "game/gui/ImageButton.h"
#include "game/gui/guiMenuManager.h"
#include "game/menus/GeneralMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Properties_Label.h"
#include "game/menus/GeneralMenu_Tab_Inventory.h"
#include "game/menus/GeneralMenu_Tab_Store.h"
#include "game/menus/Menu_InventoryGamePad.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/menus/StoreMenu_GamePad.h"
#include "game/rules/Equipment.h"
#include "game/rules/Inventory.h"
#include "game/rules/ShopKeeper.h"
#include "game/rules/Weapon.h"
#include "tests/game/play/GameScreenPlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace store_trade_test
{
using namespace Murkhollow;
using Orvane::Vector2;

// The database and the keeper share this text: the keeper counts a goodbye by comparing its words
// with it, so the other lines must not use the same wording.
constexpr const char* GOODBYE = "Come back soon.";

// The keeper's lines, and prices of 1.5 times the value to buy and half of it to sell.
class TradeDatabase : public Database
{
public:
    TradeDatabase() : Database(EMPTY)
    {
        // Each key gets a single line, so the keeper has just one possible closing text and an
        // exact comparison is enough to recognise it.
        dictionary[ShopKeeper::CLOSING_LINES] = {GOODBYE};
        dictionary[ShopKeeper::EMPTY_LINES] = {"Nothing left."};
        dictionary["SHOPKEEPER_SELLING"] = {"A fine choice."};
        dictionary["SHOPKEEPER_INVENTORY_FULL"] = {"Your bag is full."};
        // With the even values used here both factors give whole amounts: 10 * 1.5 = 15, 20 * 1.5
        // = 30, 30 * 1.5 = 45 and 30 * 0.5 = 15. An odd value would bring rounding into the
        // expected gold.
        config.items_buy_value_mult = 1.5f;
        config.items_sell_value_mult = 0.5f;
    }
};

// Sells a potion (value 10) and a sword (value 20), counts its goodbyes and never restocks during a test.
class TradeKeeper : public ShopKeeper
{
public:
    TradeKeeper()
    {
        // A restock in the middle of a sequence would change the stock that the tables list item
        // by item.
        set_turns_to_restock(100000);
        // The order matters: the expected stock lists start with the potion and the sword, and the
        // cursor moves and cell numbers in the sequences count on it.
        for (const auto& [good, value] : {std::make_pair("potion", 10), std::make_pair("sword", 20)})
        {
            auto* item = new Item(ItemType_Regular);
            item->name = good;
            item->price = Gold(value);
            get_stock().push_back(item);
        }
    }
    // Exact equality keeps the selling, full-bag and sold-out lines out of the count. No balloon
    // is made, so the caller gets null for every line.
    SpeechBalloon* say(const std::string& words) override
    {
        if (words == GOODBYE)
            ++goodbyes;
        return nullptr;
    }
    int goodbyes = 0;
};

// The hero stands left of a shopkeeper with 100 gold and a gem (value 30) in the bag.
class TradeFixture : public GameScreenPlayFixture
{
public:
    // The sequences of the tables drive these.
    using GameScreenPlayFixture::alerts;
    using GameScreenPlayFixture::hero;
    using GameScreenPlayFixture::inventory;
    using GameScreenPlayFixture::profile;
    using GameScreenPlayFixture::screen;
    using GameScreenPlayFixture::tap;
    using GameScreenPlayFixture::tick;

    // The outcome tables write this amount as a plain 100, so a change here has to be made there
    // as well.
    static constexpr int START_GOLD = 100;

    // The hero at column 3 has the keeper directly on the right at column 4 and two free tiles on
    // the left, enough to step away or to drop an item.
    static std::vector<std::string> shop_room()
    {
        return {"#######", //
                "#..@K.#", //
                "#######"};
    }
    // Nothing within five tiles of the hero takes a dropped item: walls, and a blocking object underfoot.
    static std::vector<std::string> walled_in()
    {
        return {"###", "#@#", "###"};
    }

    // Builds the floor, then lends the screen this fixture's manager and label, then places the
    // keeper or the blocking object, and last fills purse and bag. Test bodies call it once the
    // constructors have set up their windows. A failed assertion in here ends only this method,
    // not the test.
    void begin(const std::vector<std::string>& rows)
    {
        start(rows);
        screen.menu_manager = &manager;
        screen.properties_label = &label;
        // The rows are compared by content. Any floor other than the shop room gets no keeper, so
        // `keeper` stays null, and gets the blocking object under the hero instead.
        if (rows == shop_room())
        {
            const Vector2<int> at = find('K');
            keeper = place_creature(new TradeKeeper(), at.x, at.y);
        }
        else
            tile(hero_tile())->push(make_object(Object_Scenario, false), false);
        profile.gold = Gold(START_GOLD);
        // The pointer is kept besides being handed to the bag, so that a sequence can name the gem
        // directly in an inventory action.
        gem = new Item(ItemType_Regular);
        gem->name = "gem";
        gem->price = Gold(30);
        // Goes through the current instance and not through `inventory`, because the game-pad
        // fixture has by then made its own tab's window the current one.
        ASSERT_TRUE(Menu_Inventory::instance->add_item(gem, 0));
    }

    // The manager and the label are members of this class and are destroyed before the base class,
    // which holds the screen. The screen's pointers are therefore set to null here, or its own
    // teardown could follow them into destroyed objects.
    ~TradeFixture() override
    {
        label.clear();
        screen.menu_manager = nullptr;
        screen.properties_label = nullptr;
    }

    // Each pass counts as 16 ms and a started frame is run in full: 400 ms gives 25 ticks, since
    // 24 * 16 = 384 is still below 400. Zero or less runs none.
    void run(float ms)
    {
        for (float spent = 0.0f; spent < ms; spent += 16.0f)
            tick();
    }
    // Walks into the keeper, and lets the windows finish sliding.
    void bump_keeper()
    {
        // Calls the screen's bump directly, with no key press. The sequences that act during the
        // slide make this call themselves and run a single tick, as the 25 frames below would
        // bring the windows to rest.
        screen.bump_in_direction(Direction_Right);
        run(400.0f);
    }
    // One step left, the turns let free, and the windows settled.
    void walk_away()
    {
        // The key is down for exactly one tick, so the hero takes one step and does not keep
        // walking while the turns settle.
        key(SDLK_a, true);
        tick();
        key(SDLK_a, false);
        settle();
        run(400.0f);
    }
    // Undoes walk_away() by one step to the right. It brings the hero back beside the keeper but
    // does not open the store; a bump has to follow.
    void walk_back()
    {
        key(SDLK_d, true);
        tick();
        key(SDLK_d, false);
        settle();
        run(400.0f);
    }
    void tap_key(SDL_Keycode code)
    {
        tap(code);
        run(400.0f);
    }

    // Keeps order and duplicates, so 33 stones give 33 equal entries and a missing one shows up in
    // the comparison.
    static std::vector<std::string> names(const std::vector<Item*>& items)
    {
        std::vector<std::string> out;
        for (const Item* item : items)
            out.push_back(item->name);
        return out;
    }
    // Empty cells are skipped, so the result gives the order of the items but not their cell
    // numbers; a gap between two items does not show.
    static std::vector<Item*> held(const Menu_Item_Container& window)
    {
        std::vector<Item*> out;
        for (const Menu_Item_Container::InventorySlot* slot : window.slots)
            if (slot->item != nullptr)
                out.push_back(slot->item);
        return out;
    }
    // A floor without a keeper counts as an empty stock, which lets the item count below run for
    // the inventory tests too.
    std::vector<Item*> stock() const { return keeper != nullptr ? keeper->get_stock() : std::vector<Item*>{}; }
    // The type is checked before the cast, so creatures and the blocking object are passed over.
    // The order is column by column, then tile by tile, which matters once more than one item lies
    // on the floor.
    std::vector<Item*> lying() const
    {
        std::vector<Item*> out;
        for (const auto& column : floor->tiles)
            for (const Tile* t : column)
                for (GameObject* object : t->objects)
                    if (object->get_type() == Object_Item)
                        out.push_back(static_cast<Item*>(object));
        return out;
    }
    // Every item in one place only; the store shows only goods of its keeper's stock.
    void expect_each_item_once(const StoreMenu* store) const
    {
        // Starts from the current inventory window, so the same count serves the mouse fixture and
        // the game-pad fixture.
        std::vector<Item*> all = held(*Menu_Inventory::instance);
        for (Item* item : stock())
            all.push_back(item);
        for (Item* item : lying())
            all.push_back(item);
        // Both the equipment and each of its slots may be null, when nothing is worn there.
        if (const Equipment* worn = hero->equipment)
            for (Equipment_Item* item : worn->slots)
                if (item != nullptr)
                    all.push_back(item);
        // After sorting, a pointer held in two places stands next to itself, where adjacent_find
        // sees it. Addresses are compared, not names, so the equal stones are no duplicates. A
        // lost item is not noticed here; the name lists in the tests catch that.
        std::vector<Item*> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "an item held twice";
        // The inventory tests have no store window and pass null, so for them the count ends here.
        if (store == nullptr)
            return;
        for (Item* shown : held(*store))
            EXPECT_NE(std::find(stock().begin(), stock().end(), shown), stock().end())
                << shown->name << " shown but not in the keeper's stock";
    }

    TradeDatabase content;
    guiMenuManager manager;
    Properties_Label label{true, 0.13f};
    TradeKeeper* keeper = nullptr; // the fixture's creature
    Item* gem = nullptr;           // the bag's at first
};

// What a sequence leaves: the hero's gold, the bag's items in cell order, the keeper's stock in order, whether the
// store is open (and then bound to the keeper the screen recorded) and how often the keeper said goodbye.
struct Outcome
{
    // The tables fill this struct by position, so the order of the fields is part of their
    // meaning.
    int gold;
    std::vector<std::string> bag;
    std::vector<std::string> stock;
    bool store_open;
    int goodbyes;
};

// --- The store window (mouse and keyboard) ---

class MouseStoreFixture : public TradeFixture
{
public:
    // Puts the run's own bag window and a new store side by side in the manager, sliding to
    // opposite sides. The manager gets plain pointers; the store stays owned by this fixture.
    MouseStoreFixture()
    {
        store = std::make_unique<StoreMenu>();
        store->on_screen_resize(640, 480);
        // Makes opening take several frames. Without it the sequences that act in the middle of
        // the slide would fail their is_sliding() check.
        store->animated = true;
        store->slide_direction = Slide_Right;
        inventory->slide_direction = Slide_Left;
        manager.add_menu(inventory);
        manager.add_menu(store.get());
        store->setup();
        inventory->setup();
    }
    // Destroys the store first, while the kept callback, the label and the manager it worked with
    // still exist.
    ~MouseStoreFixture() override
    {
        store.reset();
    }

    // A press and a release of `button` over the point, handed to the window as the menu manager does.
    void click(Menu_Item_Container& window, const Vector2<float>& at, int button)
    {
        window.on_mouse_down(at);
        // Both flags are written on each click, so a release left from an earlier click cannot be
        // taken for this one. They have to be set before on_mouse_up, which is told only the
        // position.
        Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_LEFT] = button == Orvane::Mouse::BUTTON_LEFT;
        Orvane::Mouse::instance->released_now[Orvane::Mouse::BUTTON_RIGHT] = button == Orvane::Mouse::BUTTON_RIGHT;
        window.on_mouse_up(at);
        tick();
    }
    // Gives the first cell with that name, or null when none holds it; the callers assert on null
    // before using the rectangle.
    Menu_Item_Container::InventorySlot* cell_of(const Menu_Item_Container& window, const std::string& name) const
    {
        for (Menu_Item_Container::InventorySlot* slot : window.slots)
            if (slot->item != nullptr && slot->item->name == name)
                return slot;
        return nullptr;
    }
    // A click on the good: the pop-up shows it; what its "Buy" button would do is kept.
    void show_good(const std::string& name)
    {
        Menu_Item_Container::InventorySlot* slot = cell_of(*store, name);
        ASSERT_NE(slot, nullptr) << name;
        click(*store, slot->rect.get_center(), Orvane::Mouse::BUTTON_LEFT);
        ASSERT_TRUE(label.is_visible());
        ASSERT_EQ(label.target, slot->item);
        // Item and callback are kept outside the label, so they can still be used after the pop-up
        // has gone. That is what the stale-button sequences need.
        good_shown = slot->item;
        buy_button = label.action_callback;
    }
    // The pop-up's "Buy" pressed, when the pop-up still shows it.
    void press_buy()
    {
        // All three conditions guard against a false purchase: if the pop-up has closed or moved
        // on to another item, nothing is bought and the final gold shows it.
        if (label.is_visible() && label.target == good_shown && !buy_button.is_empty())
            buy_button("Buy", good_shown);
    }
    // What a "Buy" of a pop-up left over from a closed store would do.
    void press_stale_buy()
    {
        // Leaves out the visibility check on purpose: the pop-up is gone, and the callback itself
        // has to refuse. Gold, bag and stock at the end prove that it did.
        if (!buy_button.is_empty())
            buy_button("Buy", good_shown);
    }
    void buy(const std::string& name)
    {
        show_good(name);
        press_buy();
    }
    // Relies on the store being open, so a sequence bumps the keeper before calling it.
    void sell_by_right_click(const std::string& name)
    {
        Menu_Item_Container::InventorySlot* slot = cell_of(*inventory, name);
        ASSERT_NE(slot, nullptr) << name;
        click(*inventory, slot->rect.get_center(), Orvane::Mouse::BUTTON_RIGHT);
    }
    // Covers the start where the player already has the bag open; otherwise opening the store
    // brings the bag up with it.
    void open_bag_first()
    {
        tap_key(SDLK_i);
        ASSERT_TRUE(inventory->is_visible());
    }

    std::unique_ptr<StoreMenu> store;
    Item* good_shown = nullptr;
    Properties_Label::ActionCallback buy_button;
};

struct MouseStoreCase
{
    const char* name;
    std::function<void(MouseStoreFixture&)> play;
    Outcome outcome;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const MouseStoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class MouseStoreTest : public MouseStoreFixture, public testing::WithParamInterface<MouseStoreCase>
{
};

// Buy 1.5 times the value: potion 15, sword 30, gem 45. Sell half: gem 15.
const MouseStoreCase MOUSE_STORE_CASES[] = {
    {"buy", [](MouseStoreFixture& t) { t.bump_keeper(); t.buy("potion"); },
     {100 - 15, {"gem", "potion"}, {"sword"}, true, 0}},
    {"sell by right click",
     [](MouseStoreFixture& t) { t.bump_keeper(); t.sell_by_right_click("gem"); },
     {100 + 15, {}, {"potion", "sword", "gem"}, true, 0}},
    {"sell then buy back",
     [](MouseStoreFixture& t)
     {
         // The sale brings 15 and the purchase costs 45, so the hero ends with 100 + 15 - 45 = 70.
         // The gem is back in the bag and the stock is as it was at first.
         t.bump_keeper();
         t.sell_by_right_click("gem");
         t.buy("gem");
     },
     {100 + 15 - 45, {"gem"}, {"potion", "sword"}, true, 0}},
    {"a right click on a good shows it and buys nothing",
     [](MouseStoreFixture& t)
     {
         t.bump_keeper();
         // The store lists the stock in order, so the first cell holds the potion.
         Menu_Item_Container::InventorySlot* slot = t.store->slots[0];
         t.click(*t.store, slot->rect.get_center(), Orvane::Mouse::BUTTON_RIGHT);
         EXPECT_EQ(t.label.target, slot->item);
     },
     {100, {"gem"}, {"potion", "sword"}, true, 0}},
    {"closed by the map key with the pop-up open, walked into again",
     [](MouseStoreFixture& t)
     {
         t.open_bag_first();
         t.bump_keeper();
         t.show_good("potion");
         t.tap_key(SDLK_m);
         EXPECT_FALSE(t.label.is_visible()) << "the pop-up goes with the store";
         // If the old button still worked, the potion would move to the bag and the gold would end
         // at 85 instead of 100.
         t.press_stale_buy();
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"closed by the inventory key with the pop-up open, walked into again",
     [](MouseStoreFixture& t)
     {
         t.bump_keeper();
         t.show_good("sword");
         t.tap_key(SDLK_i);
         EXPECT_FALSE(t.label.is_visible());
         // A sword bought here would leave 70 gold and a stock of only the potion.
         t.press_stale_buy();
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"Escape with the pop-up open pauses: the pop-up goes, the store stays",
     [](MouseStoreFixture& t)
     {
         t.bump_keeper();
         t.show_good("potion");
         t.tap_key(SDLK_ESCAPE);
         EXPECT_EQ(t.screen.get_state(), GameScreen_Paused);
         EXPECT_FALSE(t.label.is_visible());
         // Play is resumed by hand. The expected count of 0 goodbyes shows that the pause did not
         // close the store.
         t.screen.set_state(GameScreen_Playing);
         t.bump_keeper(); // the store is open: nothing more
     },
     {100, {"gem"}, {"potion", "sword"}, true, 0}},
    {"walked away with the pop-up open, walked into again",
     [](MouseStoreFixture& t)
     {
         t.open_bag_first();
         t.bump_keeper();
         t.show_good("potion");
         // Leaving the keeper's side closes the store and gives the one expected goodbye; opening
         // it again adds none.
         t.walk_away();
         EXPECT_FALSE(t.label.is_visible());
         t.press_stale_buy();
         t.walk_back();
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"the inventory key during the slide is refused, the next closes",
     [](MouseStoreFixture& t)
     {
         t.screen.bump_in_direction(Direction_Right);
         t.tick();
         // An assertion that fails inside a sequence leaves only the lambda. The test body still
         // runs its final checks.
         ASSERT_TRUE(t.store->is_sliding());
         // This press falls in the slide and must do nothing: bag visible, no goodbye. By the time
         // of the second press the 25 frames have ended the slide, so that one closes the store.
         t.tap(SDLK_i);
         t.run(400.0f);
         EXPECT_TRUE(t.inventory->is_visible()) << "the bag stays beside the open store";
         EXPECT_EQ(t.keeper->goodbyes, 0);
         t.tap_key(SDLK_i);
         EXPECT_FALSE(t.inventory->is_visible()) << "the store had opened it";
     },
     {100, {"gem"}, {"potion", "sword"}, false, 1}},
    {"walking away during the slide leaves the store open and bound",
     [](MouseStoreFixture& t)
     {
         t.screen.bump_in_direction(Direction_Right);
         t.tick();
         ASSERT_TRUE(t.store->is_sliding());
         // The hero ends one tile away from the keeper, yet store and screen must both still name
         // that keeper, and no goodbye is said.
         t.walk_away();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 0}},
    {"the close button during the slide is refused, walking into the keeper after closing opens again",
     [](MouseStoreFixture& t)
     {
         t.screen.bump_in_direction(Direction_Right);
         t.tick();
         ASSERT_TRUE(t.store->is_sliding());
         // The first call comes during the slide and is ignored. The second, after 25 frames,
         // closes the store and gives the single goodbye, and the bump then opens it anew.
         t.store->close();
         EXPECT_TRUE(t.store->is_visible());
         t.run(400.0f);
         t.store->close();
         t.run(400.0f);
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
};

TEST_P(MouseStoreTest, EndsWithTheGoldAndEveryItemCounted)
{
    const MouseStoreCase& c = GetParam();
    // The windows were built by the fixture's constructor; only now do they get a floor, a keeper
    // and a gem to work with.
    begin(shop_room());
    c.play(*this);
    EXPECT_EQ(profile.gold.get_amount(), c.outcome.gold);
    EXPECT_EQ(names(held(*inventory)), c.outcome.bag);
    EXPECT_EQ(names(stock()), c.outcome.stock);
    EXPECT_EQ(names(held(*store)), c.outcome.store_open ? c.outcome.stock : std::vector<std::string>{})
        << "an open store shows its keeper's stock, a closed one nothing";
    EXPECT_EQ(store->is_visible(), c.outcome.store_open);
    // Store and screen each keep their own pointer to the keeper. Both must be set while the store
    // is open and null once it is closed, or one would act for a keeper the other has let go.
    EXPECT_EQ(store->keeper, c.outcome.store_open ? keeper : nullptr);
    EXPECT_EQ(screen.get_store_keeper(), c.outcome.store_open ? keeper : nullptr);
    EXPECT_EQ(keeper->goodbyes, c.outcome.goodbyes);
    expect_each_item_once(store.get());
}

INSTANTIATE_TEST_SUITE_P(Sequences, MouseStoreTest, testing::ValuesIn(MOUSE_STORE_CASES),
                         [](const testing::TestParamInfo<MouseStoreCase>& info)
                         {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must be unique: "sell by right click" becomes
                             // "sell_by_right_click". Two cases that differ only in punctuation
                             // would clash. The cast is needed because isalnum is undefined for
                             // negative char values.
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// --- The store tab of the game pad's general menu ---

class PadStoreFixture : public TradeFixture
{
public:
    PadStoreFixture()
    {
        profile.gamepad_mode = true;
        pads.push_back(std::make_unique<TestSupport::VirtualPad>());
        // SDL announces a new controller through an event, so a frame has to run before the pad's
        // id can be read and stored in the profile.
        tick();
        profile.gamepad_id = static_cast<int>(pads.back()->pad()->id);
        general = std::make_unique<GeneralMenu_Gamepad>(Vector2<float>(320.0f, 240.0f), Vector2<int>(7, 5),
                                                        Vector2<int>(5, 6), 42.0f);
        manager.add_menu(general.get());
        // The run's inventory is the inventory tab's window in game-pad mode.
        Menu_Inventory::instance = bag();
        // The rules' current inventory has to be the contents of the same window. This comes
        // before begin(), so the gem lands in the tab's bag and not in the mouse window's.
        Inventory::set_current(&bag()->contents());
    }
    ~PadStoreFixture() override { general.reset(); }

    // Looked up through the menu on each call, so it is valid only while `general` exists.
    Menu_InventoryGamePad* bag() const { return general->inventory_tab()->menu; }
    StoreMenu_GamePad* shop() const { return general->store_tab()->menu; }
    void tap_pad(SDL_GameControllerButton button)
    {
        // Press and release each get a tick of their own, so the button is seen going down and
        // coming up. The 25 frames after that let any slide finish before the next press.
        pads[0]->set_button(button, true);
        tick();
        pads[0]->set_button(button, false);
        tick();
        run(400.0f);
    }
    // The face button the panel gives the action to.
    void press_action(const GeneralMenu_Properties_Label& panel, const std::string& wanted)
    {
        // The button is not fixed here: the panel is asked for each face button in turn, and the
        // first one that carries the wanted action is pressed. B is not in the list, as the
        // sequences use it to close the menu. If no button matches, the test fails without
        // pressing anything.
        const std::pair<int, SDL_GameControllerButton> faces[] = {
            {Orvane::PadButton_A, SDL_CONTROLLER_BUTTON_A},
            {Orvane::PadButton_X, SDL_CONTROLLER_BUTTON_X},
            {Orvane::PadButton_Y, SDL_CONTROLLER_BUTTON_Y}};
        for (const auto& [pad_button, sdl_button] : faces)
        {
            std::string action;
            if (panel.action_for_button(pad_button, action) && action == wanted)
            {
                tap_pad(sdl_button);
                return;
            }
        }
        ADD_FAILURE() << "no button offers " << wanted;
    }
    // Buys whatever the cursor stands on. Right after opening that is the first good, the potion.
    void buy_at_cursor() { press_action(*shop()->props, "Buy"); }
    void sell_at_cursor() { press_action(*bag()->popup, "Sell"); }
    // What the store panel's "Buy" does, kept while the panel describes the good under the cursor.
    void keep_buy()
    {
        // Without a selected good there would be nothing for the old callback to act on later, and
        // the stale-button sequences would pass without testing anything.
        ASSERT_NE(shop()->selected_item, nullptr);
        good_shown = shop()->selected_item;
        buy_button = shop()->props->action_callback;
    }
    void press_stale_buy()
    {
        if (!buy_button.is_empty())
            buy_button("Buy", good_shown);
    }
    // Visibility alone is not enough, because the same menu also holds the inventory tab; the shop
    // flag tells whether it is open for trading.
    bool shop_open() const { return general->is_visible() && general->shop_open; }

    std::unique_ptr<GeneralMenu_Gamepad> general;
    Item* good_shown = nullptr;
    Properties_Label::ActionCallback buy_button;
};

struct PadStoreCase
{
    const char* name;
    std::function<void(PadStoreFixture&)> play;
    Outcome outcome;
};

void PrintTo(const PadStoreCase& c, std::ostream* out)
{
    *out << c.name;
}

class PadStoreTest : public PadStoreFixture, public testing::WithParamInterface<PadStoreCase>
{
};

const PadStoreCase PAD_STORE_CASES[] = {
    {"buy with A",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         EXPECT_EQ(t.keeper->goodbyes, 0) << "opening says no goodbye";
         t.buy_at_cursor();
     },
     {100 - 15, {"gem", "potion"}, {"sword"}, true, 0}},
    {"sell on the inventory tab",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         // The right shoulder button goes from the store tab to the inventory tab, and the left
         // one goes back.
         t.tap_pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
         ASSERT_EQ(t.general->tab_index, GeneralMenu_Gamepad::TAB_INVENTORY);
         t.sell_at_cursor();
     },
     {100 + 15, {}, {"potion", "sword", "gem"}, true, 0}},
    {"sell, then buy back on the store tab",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         t.tap_pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
         t.sell_at_cursor();
         t.tap_pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
         ASSERT_EQ(t.general->tab_index, GeneralMenu_Gamepad::TAB_STORE);
         // The sold gem joined the end of the stock, so the store shows potion, sword, gem. Two
         // steps to the right take the cursor from the first good to the third.
         t.tap_pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
         t.tap_pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
         ASSERT_NE(t.shop()->selected_item, nullptr);
         EXPECT_EQ(t.shop()->selected_item->name, "gem") << "the sold gem is for sale";
         t.buy_at_cursor();
     },
     {100 + 15 - 45, {"gem"}, {"potion", "sword"}, true, 0}},
    {"closed by B with a good described, walked into again",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         t.keep_buy();
         t.tap_pad(SDL_CONTROLLER_BUTTON_B);
         // Counted before the old button is pressed, so the goodbye is known to come from closing
         // with B.
         EXPECT_EQ(t.keeper->goodbyes, 1);
         t.press_stale_buy();
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"closed by the inventory key, walked into again",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         t.keep_buy();
         // The keyboard still works in game-pad mode, and its inventory key closes the whole menu,
         // shop included.
         t.tap_key(SDLK_i);
         EXPECT_FALSE(t.general->is_visible());
         t.press_stale_buy();
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"Escape ends the shop, walked into again",
     [](PadStoreFixture& t)
     {
         t.bump_keeper();
         t.keep_buy();
         // Unlike the mouse store, which stays open behind the pause, the pad's shop ends here:
         // one goodbye is expected, and the bump after resuming opens it again.
         t.tap_key(SDLK_ESCAPE);
         EXPECT_EQ(t.screen.get_state(), GameScreen_Paused);
         t.press_stale_buy();
         t.screen.set_state(GameScreen_Playing);
         t.bump_keeper();
     },
     {100, {"gem"}, {"potion", "sword"}, true, 1}},
    {"B during the slide is refused, the next closes",
     [](PadStoreFixture& t)
     {
         t.screen.bump_in_direction(Direction_Right);
         t.tick();
         ASSERT_TRUE(t.general->is_sliding());
         // The press falls in the slide and must leave the shop open. The frames run by tap_pad()
         // then end the slide, so the same button works the next time.
         t.tap_pad(SDL_CONTROLLER_BUTTON_B);
         EXPECT_TRUE(t.shop_open());
         EXPECT_EQ(t.keeper->goodbyes, 0);
         t.tap_pad(SDL_CONTROLLER_BUTTON_B);
     },
     {100, {"gem"}, {"potion", "sword"}, false, 1}},
};

TEST_P(PadStoreTest, EndsWithTheGoldAndEveryItemCounted)
{
    const PadStoreCase& c = GetParam();
    begin(shop_room());
    c.play(*this);
    EXPECT_EQ(profile.gold.get_amount(), c.outcome.gold);
    EXPECT_EQ(names(held(*bag())), c.outcome.bag);
    EXPECT_EQ(names(stock()), c.outcome.stock);
    EXPECT_EQ(names(held(*shop())), c.outcome.store_open ? c.outcome.stock : std::vector<std::string>{});
    EXPECT_EQ(shop_open(), c.outcome.store_open);
    EXPECT_EQ(shop()->keeper, c.outcome.store_open ? keeper : nullptr);
    // Here three places remember the keeper: the store tab's window, the general menu and the
    // screen. All must agree after opening and after closing.
    EXPECT_EQ(general->shopkeeper, c.outcome.store_open ? keeper : nullptr);
    EXPECT_EQ(screen.get_store_keeper(), c.outcome.store_open ? keeper : nullptr);
    EXPECT_EQ(keeper->goodbyes, c.outcome.goodbyes);
    expect_each_item_once(shop());
}

INSTANTIATE_TEST_SUITE_P(Sequences, PadStoreTest, testing::ValuesIn(PAD_STORE_CASES),
                         [](const testing::TestParamInfo<PadStoreCase>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// --- The inventory window ---

// What the hero wears in the weapon slot at the end, and what lies on the floor, besides the bag's cells.
struct InventoryCase
{
    const char* name;
    bool walled_in;
    std::function<void(TradeFixture&)> play;
    std::vector<std::string> bag;
    // Empty when the weapon slot is to end bare.
    std::string worn;
    std::vector<std::string> lying;
    // An empty text means that no alert may be visible at the end.
    const char* alert;
};

void PrintTo(const InventoryCase& c, std::ostream* out)
{
    *out << c.name;
}

class InventoryTest : public TradeFixture, public testing::WithParamInterface<InventoryCase>
{
};

// The sword belongs to nothing yet; the caller has to put it in the bag or in a slot.
Weapon* trade_test_sword(const std::string& name)
{
    auto* sword = new Weapon(WeaponType_Sword, WeaponCategory_CloseRange);
    sword->name = name;
    return sword;
}

// Fills the bag: the gem, 33 stones, then the new sword in the last cell.
void fill_bag_with_new_sword(TradeFixture& t)
{
    // With the gem already in its cell this makes 1 + 33 + 1 = 35 items, exactly the size of the
    // grid.
    for (int i = 0; i < 33; ++i)
    {
        auto* stone = new Item(ItemType_Regular);
        stone->name = "stone";
        ASSERT_TRUE(t.inventory->add_item(stone, 0));
    }
    ASSERT_TRUE(t.inventory->add_item(trade_test_sword("new sword"), 0));
    int free_cell = 0;
    // Proves that the grid is really full. If its size grew, the full-grid cases would no longer
    // test what they say, and this check would report it.
    ASSERT_FALSE(t.inventory->first_free_slot(&free_cell));
}

std::vector<std::string> full_bag(const std::string& last)
{
    std::vector<std::string> out{"gem"};
    // Must match the filling above: the same 33 stones between the gem and the last item.
    out.insert(out.end(), 33, "stone");
    out.push_back(last);
    return out;
}

const InventoryCase INVENTORY_CASES[] = {
    {"drop with no tile free within reach", true,
     [](TradeFixture& t) { t.inventory->perform_item_action("Drop", t.gem); }, {"gem"}, "old sword", {},
     "No room here to drop it."},
    {"drop beside the hero", false, [](TradeFixture& t) { t.inventory->perform_item_action("Drop", t.gem); }, {},
     "old sword", {"gem"}, ""},
    {"equip from a full grid: the old weapon takes the freed cell", false,
     [](TradeFixture& t)
     {
         fill_bag_with_new_sword(t);
         // Taking the new sword out frees the last cell and the old sword moves into it, which is
         // why the expected bag ends with "old sword".
         t.inventory->perform_item_action("Equip", t.inventory->find_item("new sword"));
     },
     full_bag("old sword"), "new sword", {}, ""},
    {"unequip into a full grid changes nothing", false,
     [](TradeFixture& t)
     {
         fill_bag_with_new_sword(t);
         // The worn sword has no cell to go to, so it must stay on the hero, with the new one
         // still in the last cell and an alert shown.
         t.inventory->perform_item_action("Unequip", t.hero->equipment->get_slot(EquipmentSlot_Weapon));
     },
     full_bag("new sword"), "old sword", {}, "Inventory is full!"},
    {"unequip with a free cell", false,
     [](TradeFixture& t)
     { t.inventory->perform_item_action("Unequip", t.hero->equipment->get_slot(EquipmentSlot_Weapon)); },
     {"gem", "old sword"}, "", {}, ""},
};

TEST_P(InventoryTest, EndsWithEveryItemCounted)
{
    const InventoryCase& c = GetParam();
    begin(c.walled_in ? walled_in() : shop_room());
    // equip() hands back the item it replaced; null confirms that the slot was empty and that no
    // earlier weapon is left uncounted.
    ASSERT_EQ(hero->equipment->equip(EquipmentSlot_Weapon, trade_test_sword("old sword"), false), nullptr);
    // The sword was put on behind the window's back, so the window has to read the equipment again
    // before the sequence uses its slots.
    inventory->refresh_equipment_slots();
    // Removes alerts from the setup, so that the text checked at the end can come only from the
    // sequence.
    alerts->clear();
    c.play(*this);
    EXPECT_EQ(profile.gold.get_amount(), START_GOLD);
    EXPECT_EQ(names(held(*inventory)), c.bag);
    // Null after a successful unequip; it then reads as an empty name and must also be what the
    // window's slot holds.
    const Equipment_Item* worn = hero->equipment->get_slot(EquipmentSlot_Weapon);
    EXPECT_EQ(worn != nullptr ? worn->name : "", c.worn);
    EXPECT_EQ(inventory->equipment_slots[EquipmentSlot_Weapon]->item, worn) << "the slot shows what is worn";
    EXPECT_EQ(names(lying()), c.lying);
    // The text counts only while it is visible, so a hidden alert with old words in it still reads
    // as none.
    EXPECT_EQ(alerts->get_text()->is_visible() ? alerts->get_text()->get_text() : "", c.alert);
    expect_each_item_once(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sequences, InventoryTest, testing::ValuesIn(INVENTORY_CASES),
                         [](const testing::TestParamInfo<InventoryCase>& info)
                         {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });
} // namespace store_trade_test
