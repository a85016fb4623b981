#pragma once
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/menus/Menu_Item_Container.h"
#include "game/rules/Equipment.h"
#include "game/rules/Inventory.h"

#include <array>
#include <string>

namespace Orvane
{
class Font;
class INI_Reader;
} // namespace Orvane

namespace Murkhollow
{
class Equipment_Item;
class GameObject;

// The hero's inventory window: a view of an Inventory, which it follows as its listener, in a frame holding 7 x 5
// cells of 42 pixels, the seven equipment slots, a small stats panel and the player's gold, all placed by the
// window's section of gui/menu_positions.gui. One exists while a run is played, reached through
// Menu_Inventory::instance; the game screen hands it the run's inventory (Run::inventory, Inventory::current()).
// A left click on an item offers the actions that apply, a right click does the obvious one at once (sell to the
// open store, use, or put on), a click on a worn item offers "Unequip". The cells show the inventory's; what the
// window is asked to add, place or remove goes to the inventory, which keeps the grid compact.
// Owns its frame, fonts, icons, slots and stat rows, and the inventory it made for itself until it is handed the
// run's (show_inventory); the worn items are the hero's and only shown here.
class Menu_Inventory : public Menu_Item_Container, public InventoryListener
{
public:
    // One of the hero's equipment slots as the window shows it: the slot's picture, with the worn item drawn over
    // it. It does not own its item.
    struct InventoryEquipSlot : public Orvane::Sprite
    {
        InventoryEquipSlot();
        // The hover square shows while highlighted, in the tint set here.
        void set_highlighted(bool value);

        bool highlighted = false;
        Equipment_Item* item = nullptr;
        Orvane::Vector2<float> offset; // top-left corner relative to the window's position
        Orvane::Color highlight{0, 0, 0, 0};
    };

    // One text of the stats panel, drawn with the window's stats font; rows 8 to 10 have an icon before them.
    struct StatRow
    {
        ~StatRow();

        std::string text;
        Orvane::Vector2<float> position; // the pen line's start
        Orvane::Color colour{255, 255, 255, 255};
        Orvane::Vector2<float> scale{1.0f, 1.0f};
        Orvane::Sprite* icon = nullptr; // owned
    };
    // The panel's rows: labels and values of level, experience, hit points and mana, then attack, magic, defense.
    enum StatRowIndex : int
    {
        Row_LevelLabel = 0,
        Row_Level = 1,
        Row_XpLabel = 2,
        Row_Xp = 3,
        Row_HpLabel = 4,
        Row_Hp = 5,
        Row_ManaLabel = 6,
        Row_Mana = 7,
        Row_Attack = 8,
        Row_Magic = 9,
        Row_Defense = 10,
    };
    static constexpr int STAT_ROW_COUNT = 11;

    static Menu_Inventory* instance;
    static constexpr int COLUMNS = 7;
    static constexpr int ROWS = 5;
    static constexpr float SLOT_SIZE = 42.0f;
    // Milliseconds between two refreshes of the stats panel while the window shows.
    static constexpr float STATS_REFRESH_MS = 700.0f;

    // At (0, 0) with the run's grid: 7 x 5 cells of 42 pixels, no margin, laid out by the section "Menu_Inventory".
    Menu_Inventory();
    Menu_Inventory(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value, float margin_value);
    // The same window laid out by another section of the layout file.
    Menu_Inventory(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value,
                   const std::string& section_name, float margin_value);
    ~Menu_Inventory() override;
    Menu_Inventory(const Menu_Inventory&) = delete;
    Menu_Inventory& operator=(const Menu_Inventory&) = delete;

    // The inventory shown; never null.
    Inventory& contents() const { return *model; }
    // Shows `inventory` (the run's) from now on instead of the grid the window made for itself, which goes. The
    // window only follows it, gives money put into it to the player, and never releases it: it must go before it.
    void show_inventory(Inventory& inventory);
    // The first item of that name in slot order; null when the hero carries none.
    Item* find_item(const std::string& item_name) const;
    // Empties every cell that holds the item (which stays alive, the caller's again) and closes the gap.
    bool remove_item(Item* item);
    // Money goes to the player, anything else to the inventory (see Inventory::add).
    bool add_item(Item* item, int play_sound) override;
    bool place_item_at(Item* item, int column, int row) override;
    void set_slot_item(InventorySlot* slot, Item* item) override;
    // The cells follow the inventory.
    void on_inventory_changed(const InventoryChange& change) override;
    // The equipment slots show what the hero wears now.
    void refresh_equipment_slots();
    // Shows the item in equipment slot `index` (null empties it); the window listens to what a slot shows.
    void set_equipment_slot_item(int index, Equipment_Item* item);
    // The first equipment slot whose bounds hold the point; null when none.
    InventoryEquipSlot* equipment_slot_at(const Orvane::Vector2<float>& point) const;
    // The slot's index, or -1 for a slot that is not one of this window's.
    int equipment_slot_index(const InventoryEquipSlot* slot) const;
    void clear_equipment_highlights();
    // The stats panel reads the hero's numbers and the player's gold again.
    void refresh_stats();
    // The stats panel goes where the layout puts it for the window at its home position.
    void place_stat_rows();
    // The pop-up's action buttons end here: "Drink", "Eat", "Use", "Drop", "Sell", "Equip", "Unequip".
    virtual void perform_item_action(const std::string& action, GameObject* target);
    // The actions a left click on the item offers, joined with "|" (for example "Drink|Drop").
    std::string actions_for(const Item* item) const;
    // Where an item's pop-up may stand: the window's frame down to just above its gold line, which it must leave
    // in sight, as the menu buttons under the window.
    Orvane::Rectangle<float> popup_area() const;

    // Counts down to the next refresh of the stats panel, which happens only while the window shows.
    void update(float& elapsed_ms) override;

    void unlink(Orvane::Reference* other) override;
    void set_visible(bool value) override;
    void draw() override;
    void setup() override;
    void set_depth(float value) override;
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    // The pointer left the window: no cell or slot stays lit under where it was.
    void on_mouse_away() override;
    void on_press_elsewhere() override;
    void show(bool value, bool animate) override;
    // The window goes to the lower-left corner of the visible screen.
    void on_screen_resize(int width, int height) override;
    void set_home_position(const Orvane::Vector2<float>& at) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void rebuild_slots() override;
    void show_item_properties(InventorySlot* slot) override;
    void on_slot_pressed(InventorySlot* slot) override;
    void on_slot_hovered(InventorySlot* slot) override;
    void on_item_added(Item* item) override;
    // The inventory closes the gap.
    void on_item_removed(Item* item) override;

    std::array<InventoryEquipSlot*, EQUIPMENT_SLOT_COUNT> equipment_slots{}; // by EquipmentSlot; owned
    Orvane::Sprite* background = nullptr;                                    // the frame; owned
    Orvane::Font* gold_font = nullptr;                                       // owned
    Orvane::Sprite* gold_icon = nullptr;                                     // owned
    Orvane::Vector2<float> money_offset;
    Orvane::Vector2<float> slot_origin{17.0f, 245.0f}; // top-left of the grid relative to the window
    Orvane::Sprite* equip_hover_sprite = nullptr;      // owned
    Orvane::Font* stats_font = nullptr;                // owned
    std::array<StatRow*, STAT_ROW_COUNT> stat_rows{};  // owned
    float refresh_timer = 0.0f;
    Orvane::INI_Reader* layout_reader = nullptr; // the cache's, not owned
    std::string section;

protected:
    // An item of the grid went away on its own.
    virtual void on_item_gone(Item* item);
    // Whether selling is on offer: while the store window shows, unless a variant knows better.
    virtual bool store_is_open() const;
    // The part of a release that concerns the equipment slots: a click on a worn item offers "Unequip", a click
    // beside every slot clears their highlights.
    void release_over_equipment(const Orvane::Vector2<float>& at);
    // Rows 8 to 10 with their icons, then rows 0 to 7.
    void draw_stats();

private:
    void build(const std::string& section_name);
    void load_layout();
    std::string layout_key(const std::string& key) const;
    Orvane::Vector2<float> layout_vector(const std::string& key) const;
    // Rows 8 to 10: a row with an empty icon, at the stats font's scale of the moment.
    void add_stat_row(int index);
    void place_equipment_slots();
    // Every slot shows what the hero wears, except `going`, an item on its way out.
    void show_worn_items(const Orvane::Reference* going);
    void place_gold();
    void draw_equipment_slots();
    void equip_from_grid(Item* item);
    void sell(Item* item);
    void unequip(Item* target);
    void make_model();
    void drop_model();
    void attach_model(Inventory* inventory, bool owned);

    // Made by the window, or the run's once shown (owns_model false then).
    Inventory* model = nullptr;
    bool owns_model = false;
};
} // namespace Murkhollow
