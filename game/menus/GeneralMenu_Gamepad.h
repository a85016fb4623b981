#pragma once
#include "engine/core/Vector2.h"
#include "game/menus/Menu_Journal.h"

#include <vector>

namespace Orvane
{
class Reference;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class AbilityMenu_Gamepad;
class GeneralMenu_Tab_Inventory;
class GeneralMenu_Tab_Store;
class ImageButton;
class ImageButtonGamePadButton;
class ShopKeeper;

// The game pad's one window for the store, the inventory, the skills and the quests, shown as four tabs of a
// journal window over a darkened screen. One exists while a game-pad run is played, reached through
// GeneralMenu_Gamepad::instance; meanwhile there is no Menu_Journal::instance. A row of tab buttons across the top
// of the frame, between the LB and RB glyphs, shows the current tab; LB/LT and RB/RT step through the tabs that
// can be chosen, B closes, and a visible menu takes every pad press. While a shop is open only "Buy" and
// "Inventory" can be chosen; without one every tab but "Buy".
//
// Keys: I toggles the menu, N steps to the next tab. The journal key means the Quests tab: it opens the menu on
// Quests, closes it while Quests is current and switches to Quests from another tab; while a shop is open, when
// Quests cannot be chosen, it does nothing.
//
// Hiding the menu ends the shop: the store window is hidden and the menu returns to the inventory tab, whose window
// hides with the menu. Owns its tabs (and through them their windows), the tab buttons, the glyphs and the dimmer.
class GeneralMenu_Gamepad : public Menu_Journal
{
public:
    static GeneralMenu_Gamepad* instance;
    static constexpr int TAB_STORE = 0;
    static constexpr int TAB_INVENTORY = 1;
    static constexpr int TAB_SKILLS = 2;
    static constexpr int TAB_QUESTS = 3;
    static constexpr float FRAME_WIDTH = 690.0f;
    static constexpr float FRAME_HEIGHT = 500.0f;
    static constexpr float TAB_GAP = 10.0f;
    static constexpr unsigned char DIMMER_ALPHA = 190;

    // The frame is centred on the position; the grids and cell sizes go to the wrapped inventory and store.
    GeneralMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& inventory_grid,
                        const Orvane::Vector2<int>& store_grid, float slot_size_value,
                        float store_slot_size_value = 42.0f, float inventory_margin_value = 0.0f);
    ~GeneralMenu_Gamepad() override;
    GeneralMenu_Gamepad(const GeneralMenu_Gamepad&) = delete;
    GeneralMenu_Gamepad& operator=(const GeneralMenu_Gamepad&) = delete;

    // Makes tab i current (its button lit, the others dark and inactive); an index with no tab changes only
    // tab_index. With a shop open the store tab is bound to the keeper first. The tab is activated (and its window
    // shown) only while the menu is visible; showing the menu activates the current tab.
    void select_tab(int i);
    // Open: only the store and inventory tabs can be chosen (the caller selects one). Closed: the keeper is
    // forgotten, every tab but the store can be chosen and the inventory becomes current.
    void set_shop_open(bool open);
    // One tab back or on, wrapping, over the tabs that can be chosen.
    void select_previous_tab();
    void select_next_tab();
    // The tab and its button, labelled with the tab's title.
    void add_tab(JournalTab* tab);
    // The glyphs at the frame's top corners, the buttons of the tabs that can be chosen from left to right
    // between them, 10 pixels apart.
    void layout_tabs();
    // The keeper whose store the store tab shows (not owned, listened to); null forgets it.
    void bind_shopkeeper(ShopKeeper* keeper);

    // The skills tab's chooser, which the game-pad bar borrows.
    AbilityMenu_Gamepad* ability_menu() const;
    GeneralMenu_Tab_Inventory* inventory_tab() const;
    GeneralMenu_Tab_Store* store_tab() const;

    void set_visible(bool value) override;
    // The dimmer, then the buttons and glyphs (not while sliding), then the frame and the current tab.
    void draw() override;
    void set_depth(float value) override;
    bool on_key_input() override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    bool holds_pad_focus(Orvane::GamePad* pad) override;
    void show(bool value, bool animate) override;
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void update(float& elapsed_ms) override;
    void unlink(Orvane::Reference* other) override;

    std::vector<ImageButton*> tab_buttons;                  // owned; one per tab, in tab order
    std::vector<ImageButtonGamePadButton*> shoulder_buttons; // owned; LB (with LT), RB (with RT)
    ImageButtonGamePadButton* close_glyph = nullptr;         // owned; B, "CLOSE"
    int tab_index = 0;
    bool shop_open = false;
    ShopKeeper* shopkeeper = nullptr; // not owned
    Orvane::Sprite* dimmer = nullptr; // owned
    Orvane::Vector2<int> inventory_grid;
    Orvane::Vector2<int> store_grid;
    float slot_size = 0.0f;
    float store_slot_size = 0.0f;
    float inventory_margin = 0.0f;

private:
    // The current tab becomes active, the store tab bound to the shop's keeper first.
    void activate_current_tab();
    // Hiding ends the shop and leaves the inventory current, its window hidden with the menu.
    void after_hiding();
    // The journal key's meaning here; false when it was not pressed or could not act.
    bool on_journal_key();
    Orvane::Vector2<float> frame_top_left() const;
    // Releases the journal's own quest tab and builds the four of this menu.
    void build_tabs();

    Orvane::Reference* shopkeeper_reference = nullptr;
};
} // namespace Murkhollow
