#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/Menu_Inventory.h"

#include <array>
#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;
class Quest;

// The inventory window of the compact interface (the compact_gui setting): the same frame as Menu_Inventory, with
// three tab buttons in its top row that show one page at a time: the item grid with the gold, the equipment slots
// with a small picture of the hero and the stats panel, or the titles of the open quests as plain text. Items,
// actions, equipment and stats work as in Menu_Inventory, which reads the normal layout file; from the end of the
// construction on, positions (grid, equipment, stats, the picture) come from gui/menu_positions_compact.gui, while
// the pictures, sizes and text scale keep the normal file's values. Nothing in the game sets compact_gui yet; the
// pictures are looked up on "game_menus", which the compact sheet "game_menus_compact" mirrors.
// Owns its tab buttons, picture and quest text besides what Menu_Inventory owns.
class Menu_InventoryCompact : public Menu_Inventory
{
public:
    enum Page : int
    {
        Page_Inventory = 0,
        Page_Character = 1,
        Page_Journal = 2,
    };
    static constexpr int PAGE_COUNT = 3;
    // Only the first quests fit the page.
    static constexpr int MAX_QUESTS_LISTED = 8;

    Menu_InventoryCompact(const Orvane::Vector2<float>& at, int columns, int rows, float slot_size_value);
    ~Menu_InventoryCompact() override;
    Menu_InventoryCompact(const Menu_InventoryCompact&) = delete;
    Menu_InventoryCompact& operator=(const Menu_InventoryCompact&) = delete;

    // Shows a page; only its tab button is highlighted. Any other index is ignored.
    void select_tab(int index);
    // The journal page's text again: "No Quests", or an empty first line and up to eight titles, the eighth quest
    // first, each after ">". The quest list calls it whenever a quest comes or goes; a quest on its way out, which
    // the quest journal still holds then, is given as `leaving` and left out.
    void refresh_quest_list(const Quest* leaving = nullptr);

    void draw() override;
    // Starts at the lower-left corner of the visible screen, laid out by the compact file.
    void setup() override;
    void set_depth(float value) override;
    // The grid's hover only: the equipment slots are lit by no pointer here.
    void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at) override;
    // The shown page handles the release (the grid only on page 0, the worn items only on page 1); then a tab
    // button under the pointer shows its page.
    void on_mouse_up(const Orvane::Vector2<float>& at) override;
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;

    int current_tab = Page_Inventory;
    std::array<ImageButton*, PAGE_COUNT> tab_buttons{}; // owned
    Orvane::Sprite* mini_character = nullptr;           // owned
    Orvane::Font* quest_font = nullptr;                 // owned
    Orvane::Vector2<float> mini_character_offset;       // Mini_Char_Pos of the compact file

private:
    void place_quest_text();
    void draw_character_page();
};
} // namespace Murkhollow
