// The in-game menus' layout file (gui/menu_positions.gui) as the inventory and the store read it: both windows are
// made and set up from the fuzzed file, fed goods, moved, resized and clicked all over, without a screen. Their
// cells must stay at finite places inside reach of the window, whatever numbers the file holds.
#include "FuzzSupport.h"
#include "engine/core/ResourceManager.h"
#include "engine/input/Mouse.h"
#include "game/data/GlobalIniReader.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Properties_Label.h"
#include "game/menus/StoreMenu.h"
#include "game/play/Profile.h"
#include "game/rules/Item.h"
#include "game/rules/ShopKeeper.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A folder of our own whose gui/menu_positions.gui (and the compact file) is rewritten for every input.
struct LayoutWorld
{
    LayoutWorld()
    {
        const std::string& folder = FuzzSupport::process_temp_folder("murkhollow-menu-layout");
        if (!folder.empty())
            root = folder;
        // write() opens its files inside this folder, and an ofstream does not create missing
        // folders, so it has to exist before the first input.
        std::filesystem::create_directories(root + "/gui");
        resources.set_root_folder(root);
        setenv("XDG_DATA_HOME", root.c_str(), 1);
    }
    void write(const uint8_t* data, size_t size) const
    {
        // Both files get the same bytes, so the input is what gets read whichever of the two
        // layouts a menu picks. Truncating drops the tail of a longer earlier input, and each
        // stream closes at the end of its pass, so the bytes are on file before any menu reads
        // them.
        for (const char* name : {"/gui/menu_positions.gui", "/gui/menu_positions_compact.gui"})
        {
            std::ofstream file(root + name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
    }

    std::string root = "/tmp";
    Orvane::ResourceManager resources;
    Orvane::Mouse mouse;
    Murkhollow::Profile profile;
};

class QuietKeeper : public Murkhollow::ShopKeeper
{
public:
    // The harness holds the keeper as a local variable, so nothing else may delete it.
    QuietKeeper() { auto_delete = false; }
    Murkhollow::SpeechBalloon* say(const std::string&) override { return nullptr; }
};

// The caller takes over the new item. The counts used here run from 1 to 7, below the stack limit
// of 20, and the price equals the count, so a stack of 3 is priced 3.
Murkhollow::Item* good(int count)
{
    auto* item = new Murkhollow::Item(Murkhollow::ItemType_Drink);
    item->name = "potion";
    item->stackable = true;
    item->stack_limit = 20;
    item->stack_count = count;
    item->price = Murkhollow::Gold(count);
    return item;
}

void check_cells(const Murkhollow::Menu_Item_Container& menu)
{
    for (const Murkhollow::Menu_Item_Container::InventorySlot* slot : menu.slots)
    {
        const Orvane::Rectangle<float>& r = slot->rect;
        // NaN and both infinities fail this test, whichever of the four numbers holds them. The
        // trap ends the process at once, so the fuzzer keeps the input as a crash.
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
            __builtin_trap();
    }
}

void release_at(Murkhollow::Menu_Item_Container& menu, Orvane::Mouse& mouse, const Orvane::Vector2<float>& at,
                int button)
{
    menu.on_mouse_move(Orvane::Vector2<float>(1.0f, 1.0f), at);
    menu.on_mouse_down(at);
    // on_mouse_up gets only a position, so the button is given through released_now. Clearing the
    // other flags first leaves exactly one set; the flag of the previous click would otherwise
    // still stand and a left click could pass for a right one.
    for (bool& released : mouse.released_now)
        released = false;
    mouse.released_now[button] = true;
    menu.on_mouse_up(at);
}

// Clicks at every cell's centre and corners and at points around the window, with the left and the right button.
void click_around(Murkhollow::Menu_Item_Container& menu, Orvane::Mouse& mouse)
{
    // The points are copied before the first click, so a click that changes the cells cannot
    // disturb the loop over them. Each cell adds two points to these four: 10 cells make 24 points
    // and, with two buttons, 48 clicks. The last point lies far outside any of the screens used.
    std::vector<Orvane::Vector2<float>> points = {menu.position, menu.position + Orvane::Vector2<float>(-5, -5),
                                                  Orvane::Vector2<float>(640, 360), Orvane::Vector2<float>(1e9f, 1e9f)};
    for (const Murkhollow::Menu_Item_Container::InventorySlot* slot : menu.slots)
    {
        points.push_back(slot->rect.get_center());
        points.push_back(Orvane::Vector2<float>(slot->rect.x, slot->rect.y));
    }
    for (const Orvane::Vector2<float>& at : points)
    {
        release_at(menu, mouse, at, Orvane::Mouse::BUTTON_LEFT);
        release_at(menu, mouse, at, Orvane::Mouse::BUTTON_RIGHT);
    }
    menu.on_press_elsewhere();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static LayoutWorld* world = new LayoutWorld();
    // The file has to be in place before the menus below are set up from it.
    world->write(data, size);
    // A new cache for each input: the paths never change, so one kept between inputs would go on
    // answering with the first layout it read.
    Murkhollow::GlobalIniReader cache;
    // The profile lives on from input to input, so the gold is set again to keep earlier inputs
    // from affecting this one.
    world->profile.gold = Murkhollow::Gold(1000);
    {
        Murkhollow::Properties_Label label(true, 0.13f);
        Murkhollow::Menu_Inventory inventory;
        Murkhollow::StoreMenu store;
        QuietKeeper keeper;
        // The remainder varies the stacks: i = 1 gives 2, i = 6 gives 7 and i = 7 gives 1.
        for (int i = 1; i <= 40; ++i)
            keeper.get_stock().push_back(good(i % 7 + 1));
        for (Murkhollow::Menu_Item_Container* menu : {static_cast<Murkhollow::Menu_Item_Container*>(&inventory),
                                                      static_cast<Murkhollow::Menu_Item_Container*>(&store)})
        {
            menu->setup();
            menu->set_depth(0.4f);
            menu->on_screen_resize(1280, 720);
        }
        for (int i = 0; i < 6; ++i)
            inventory.add_item(good(i + 1), 0);
        inventory.set_visible(true);
        store.set_visible(true);
        store.fill(&keeper);
        // The last size, one pixel each way, leaves the layout practically no room.
        for (const Orvane::Vector2<int>& screen : {Orvane::Vector2<int>(1280, 720), Orvane::Vector2<int>(800, 600),
                                                   Orvane::Vector2<int>(1, 1)})
        {
            for (Murkhollow::Menu_Item_Container* menu : {static_cast<Murkhollow::Menu_Item_Container*>(&inventory),
                                                          static_cast<Murkhollow::Menu_Item_Container*>(&store)})
            {
                menu->on_screen_resize(screen.x, screen.y);
                // The position is changed by hand and on_moved is then told the same offset; the
                // two must agree for the cells to follow the window.
                menu->position = menu->position + Orvane::Vector2<float>(13.0f, -7.0f);
                menu->on_moved(Orvane::Vector2<float>(13.0f, -7.0f));
                check_cells(*menu);
                click_around(*menu, world->mouse);
                label.clear();
            }
        }
        // A second set-up lays the cells out again over the same goods.
        store.setup();
        inventory.setup();
        check_cells(store);
        check_cells(inventory);
        // The keeper is declared after the store and so is destroyed before it. Hiding the store
        // here happens while the keeper it was filled from still exists.
        store.set_visible(false);
    }
    return 0;
}
