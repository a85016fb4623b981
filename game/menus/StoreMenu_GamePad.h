#pragma once
#include "engine/core/Vector2.h"
#include "game/gui/DialogBalloon.h"
#include "game/menus/StoreMenu.h"

#include <string>

namespace Orvane
{
class Font;
class GamePad;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GeneralMenu_Properties_Label;
class Item;

// The store as a page of the game pad's general menu (its store tab) rather than a floating window: the keeper's
// goods and prices as in StoreMenu, walked cell by cell with the d-pad or the left stick, the selected good described
// in a fixed properties panel beside the grid, A buying it when the panel offers "Buy". A small figure of the keeper
// idles beside the grid and says its lines in its own balloon there, not over the keeper on the floor, and the
// player's gold stands under it with the gold icon. The tab binds the keeper (fill), forwards pad input and the
// per-frame update, and shows and hides the page; the keeper stays bound until the shop ends (close_shop).
class StoreMenu_GamePad : public StoreMenu
{
public:
    // The keeper figure's balloon: a light grey box centred on its position, its text a little above the box's
    // middle, shown for a while and then hidden. It belongs to the store, never to the creatures' pool.
    class DialogBalloonShopkeeper : public DialogBalloon
    {
    public:
        static constexpr float WRAP_WIDTH = 260.0f;

        DialogBalloonShopkeeper();

        // Shows the text for duration_ms; a line said while another shows replaces it and restarts the time.
        void say(const std::string& words, float duration_ms, float text_scale);
        void draw() override;
        void update(float& elapsed_ms) override;
    };

    static constexpr float PANEL_WIDTH = 330.0f;
    static constexpr float PANEL_HEIGHT = 340.0f;
    static constexpr float LINE_MS = 4000.0f;
    static constexpr float LINE_SCALE = 1.2f;
    static constexpr float MONEY_REFRESH_MS = 300.0f;

    StoreMenu_GamePad(const Orvane::Vector2<float>& position, int columns, int rows, float slot_size);
    ~StoreMenu_GamePad() override;
    StoreMenu_GamePad(const StoreMenu_GamePad&) = delete;
    StoreMenu_GamePad& operator=(const StoreMenu_GamePad&) = delete;

    // Showing or hiding puts the cursor on the first cell; the keeper stays bound.
    void set_visible(bool value) override;
    void draw() override;
    void set_depth(float value) override;
    bool on_pad_button_pressed(Orvane::GamePad* pad) override;
    // Back to its home position (the tab's corner), with everything on it placed again.
    void on_screen_resize(int width, int height) override;
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void show_keeper_line(const std::string& text) override;
    void on_inventory_full() override;
    // A good that goes while described is forgotten at once.
    void unlink(Orvane::Reference* other) override;
    // The gold text, refreshed every MONEY_REFRESH_MS (at once on the first update). A restock that filled the
    // cursor's cell anew is described here too.
    void update(float& elapsed_ms) override;

    // Reads the [Store_Menu] layout keys again.
    void reload_layout();
    // Clamps the cursor into the grid, highlights its cell alone and describes the good there (or clears the panel).
    void select_cursor_cell();
    // The panel describes the good with "Buy" when the player can pay; without a keeper it is cleared.
    void show_selected_item(Item* item);

    Orvane::Vector2<int> cursor{0, 0};
    GeneralMenu_Properties_Label* props = nullptr; // owned
    Orvane::Vector2<float> props_offset{350.0f, 150.0f};
    Orvane::Sprite* mini_keeper = nullptr; // owned
    Orvane::Vector2<float> mini_keeper_offset;
    Item* selected_item = nullptr;
    DialogBalloonShopkeeper* balloon = nullptr; // owned
    Orvane::Font* money_font = nullptr;         // owned
    Orvane::Sprite* gold_icon = nullptr;        // owned
    Orvane::Vector2<float> money_offset;
    float money_timer = 0.0f;

private:
    // The cell under the cursor; null for a grid without cells.
    InventorySlot* cursor_slot() const;
    // The balloon's top-left corner 5 pixels right of the figure's top-right corner.
    void place_balloon();
};
} // namespace Murkhollow
