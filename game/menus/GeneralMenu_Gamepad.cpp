/*
 * Builds one journal window around four tabs and keeps three things in step: which tab is current,
 * which tabs can be chosen, and whether a shop is open. Input ends in select_tab or in a change of
 * visibility; showing activates the current tab, and hiding runs after_hiding, which closes the
 * shop through set_shop_open. The tabs and their buttons sit in parallel vectors, so the same
 * index must mean the same tab in both. Everything around the frame is placed from the frame's
 * bounds, so a move or a resize has to lay it out again.
 */
#include "game/menus/GeneralMenu_Gamepad.h"
#include "engine/core/Color.h"
#include "engine/core/Rectangle.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PadButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/gui/ImageButton.h"
#include "game/gui/ImageButtonGamePadButton.h"
#include "game/menus/AbilityMenu_Gamepad.h"
#include "game/menus/GeneralMenu_Tab_Inventory.h"
#include "game/menus/GeneralMenu_Tab_Skills.h"
#include "game/menus/GeneralMenu_Tab_Store.h"
#include "game/menus/JournalTab_Quests.h"
#include "game/menus/StoreMenu.h"
#include "game/play/GameScreen.h"
#include "game/rules/ShopKeeper.h"

namespace Murkhollow
{
GeneralMenu_Gamepad* GeneralMenu_Gamepad::instance = nullptr;

namespace
{
const char* const MENUS_SHEET = "game_menus";
const Orvane::Color WHITE(255, 255, 255, 255);
constexpr float TAB_EXTRA_HEIGHT = 10.0f;
constexpr float SKILLS_NARROWER = 30.0f;
constexpr float QUESTS_WIDER = 19.0f;
// Lower depth is nearer. For a menu at 0.2 the journal lies at 0.19999, the buttons and glyphs at
// 0.19997 and the dimmer at 0.2000001, just behind the menu.
constexpr float MENU_IN_FRONT = 0.00001f;
constexpr float BUTTONS_IN_FRONT = 0.00003f;
constexpr float DIMMER_BEHIND = 0.0000001f;
const Orvane::Vector2<float> CLOSE_FROM_CORNER(-20.0f, 20.0f);
constexpr float RAISED_OVER_CENTRE = 10.0f;

std::string translate(const std::string& text)
{
    return translated(text);
}

// Buttons count when they are let go, so holding one down does not run through the tabs.
bool let_go(Orvane::GamePad* pad, int button)
{
    return pad->is_button_just_released(button);
}
} // namespace

GeneralMenu_Gamepad::GeneralMenu_Gamepad(const Orvane::Vector2<float>& at, const Orvane::Vector2<int>& inventory,
                                         const Orvane::Vector2<int>& store, float slot_size_value,
                                         float store_slot_size_value, float inventory_margin_value)
    : Menu_Journal(at), inventory_grid(inventory), store_grid(store), slot_size(slot_size_value),
      store_slot_size(store_slot_size_value), inventory_margin(inventory_margin_value)
{
    name = "GeneralMenu_Gamepad";
    // Cleared after the base constructor has run, so that code testing the journal's instance
    // finds none while this menu stands in for it.
    Menu_Journal::instance = nullptr;
    instance = this;
    // The pad closes the menu with B; the journal's own close button has no place here.
    if (close_button != nullptr)
        close_button->release();
    close_button = nullptr;
    has_close_button = false;

    // The frame is sized and placed before anything else is built, because the menu's size, the
    // tabs, the button row and the close glyph are all derived from it.
    frame->set_size(FRAME_WIDTH, FRAME_HEIGHT);
    const Orvane::Vector2<float> frame_size = frame->get_scaled_size();
    menu_size = frame_size;
    size = frame_size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    position = at;
    home_position = at;
    frame->position = position;
    fixed_depth = false;

    dimmer = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        dimmer->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    dimmer->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    // Black over the white texture; an alpha of 190 out of 255 hides about three quarters of the
    // picture behind.
    dimmer->color = Orvane::Color(0, 0, 0, DIMMER_ALPHA);
    if (const Orvane::Gfx* gfx = Orvane::Gfx::instance)
        dimmer->set_size(static_cast<float>(gfx->get_back_buffer_width()),
                         static_cast<float>(gfx->get_back_buffer_height()));

    build_tabs();

    const int font_size = ui_font_size();
    close_glyph = new ImageButtonGamePadButton();
    close_glyph->bind_button(Orvane::PadButton_B, false);
    close_glyph->set_label(translate("CLOSE"), ui_font_name(), font_size, WHITE, 1.0f, 2);
    const Orvane::Rectangle<float> bounds = frame->get_bounds();
    // The offset puts the glyph 20 left of and 20 below the frame's bottom-right corner: with that
    // corner at (985, 600) it lands on (965, 620).
    close_glyph->set_button_position(
        Orvane::Vector2<float>(bounds.x + bounds.width, bounds.y + bounds.height) + CLOSE_FROM_CORNER);

    // Runs once the tabs, buttons, glyphs and dimmer exist, so that each of them gets its depth;
    // the inventory is then the first current tab.
    set_depth(depth);
    select_tab(TAB_INVENTORY);
}

// Runs once, from the constructor: the tabs are replaced, but the button lists are only appended
// to.
void GeneralMenu_Gamepad::build_tabs()
{
    // Cleared before the deletes, as it may point at one of the tabs about to go.
    current_tab = nullptr;
    for (JournalTab* tab : tabs)
        delete tab;
    tabs.clear();

    const Orvane::Vector2<float> f = frame->get_scaled_size();
    const Orvane::Vector2<float> top_left = frame_top_left();
    // With a frame of 690 by 500 at scale 1 the store and inventory get 690 by 510, the skills 660
    // by 510 and the quests 709 by 510.
    const Orvane::Vector2<float> wide(f.x, f.y + TAB_EXTRA_HEIGHT);
    auto* inventory = new GeneralMenu_Tab_Inventory(wide, this, top_left, inventory_grid, slot_size, inventory_margin);
    auto* store = new GeneralMenu_Tab_Store(wide, this, top_left, store_grid, store_slot_size);
    auto* skills = new GeneralMenu_Tab_Skills(Orvane::Vector2<float>(f.x - SKILLS_NARROWER, f.y + TAB_EXTRA_HEIGHT),
                                              this, top_left);
    auto* quests = new JournalTab_Quests(Orvane::Vector2<float>(f.x + QUESTS_WIDER, f.y + TAB_EXTRA_HEIGHT), this);
    quests->move_to(top_left + tab_offset);
    store->available = false;

    // The titles must be set before add_tab, which copies them into the button labels.
    inventory->name = translate("Inventory");
    store->name = translate("Buy");
    skills->name = translate("Skills");
    quests->name = translate("Quests");

    for (BaseMenu* window : {static_cast<BaseMenu*>(inventory->menu), static_cast<BaseMenu*>(store->menu)})
    {
        window->animated = false;
        // The size has to be in place before setup is called on the window.
        window->menu_size = wide;
        window->setup();
    }
    store->menu->slide_direction = Slide_Bottom;

    // Both glyphs must exist before the first add_tab, since layout_tabs does nothing with fewer
    // than two. Index 0 is the left one and index 1 the right one.
    shoulder_buttons.push_back(new ImageButtonGamePadButton());
    shoulder_buttons.back()->bind_button(Orvane::PadButton_LeftShoulder, false);
    shoulder_buttons.back()->set_alternate_button(Orvane::PadButton_LeftTrigger);
    shoulder_buttons.push_back(new ImageButtonGamePadButton());
    shoulder_buttons.back()->bind_button(Orvane::PadButton_RightShoulder, false);
    shoulder_buttons.back()->set_alternate_button(Orvane::PadButton_RightTrigger);

    // This order defines the TAB_ constants: store 0, inventory 1, skills 2, quests 3. Changing
    // one without the other makes set_shop_open and the journal key act on the wrong tab.
    for (JournalTab* tab : {static_cast<JournalTab*>(store), static_cast<JournalTab*>(inventory),
                            static_cast<JournalTab*>(skills), static_cast<JournalTab*>(quests)})
        add_tab(tab);
}

GeneralMenu_Gamepad::~GeneralMenu_Gamepad()
{
    // Stops listening first, so that a keeper who outlives the menu does not notify a destroyed
    // listener.
    bind_shopkeeper(nullptr);
    // Cleared only if it still points here, so that a menu created meanwhile stays reachable.
    if (instance == this)
        instance = nullptr;
    for (ImageButton* button : tab_buttons)
        button->release();
    tab_buttons.clear();
    for (ImageButtonGamePadButton* glyph : shoulder_buttons)
        glyph->release();
    shoulder_buttons.clear();
    if (close_glyph != nullptr)
        close_glyph->release();
    close_glyph = nullptr;
    delete dimmer;
    dimmer = nullptr;
}

Orvane::Vector2<float> GeneralMenu_Gamepad::frame_top_left() const
{
    const Orvane::Rectangle<float> bounds = frame->get_bounds();
    return Orvane::Vector2<float>(bounds.x, bounds.y);
}

// Found by type rather than by index, as are the two tabs below, so callers must be ready for null
// when no such tab exists.
AbilityMenu_Gamepad* GeneralMenu_Gamepad::ability_menu() const
{
    for (JournalTab* tab : tabs)
        if (auto* skills = dynamic_cast<GeneralMenu_Tab_Skills*>(tab))
            return skills->menu;
    return nullptr;
}

GeneralMenu_Tab_Inventory* GeneralMenu_Gamepad::inventory_tab() const
{
    for (JournalTab* tab : tabs)
        if (auto* inventory = dynamic_cast<GeneralMenu_Tab_Inventory*>(tab))
            return inventory;
    return nullptr;
}

GeneralMenu_Tab_Store* GeneralMenu_Gamepad::store_tab() const
{
    for (JournalTab* tab : tabs)
        if (auto* store = dynamic_cast<GeneralMenu_Tab_Store*>(tab))
            return store;
    return nullptr;
}

void GeneralMenu_Gamepad::bind_shopkeeper(ShopKeeper* keeper)
{
    // The old keeper is left before the pointer is overwritten. Binding the same keeper again
    // therefore removes and re-adds the listener instead of adding it twice.
    if (shopkeeper_reference != nullptr)
        shopkeeper_reference->remove_listener(this);
    shopkeeper = keeper;
    shopkeeper_reference = keeper;
    if (shopkeeper_reference != nullptr)
        shopkeeper_reference->add_listener(this);
}

void GeneralMenu_Gamepad::unlink(Orvane::Reference* other)
{
    // The keeper is going away, so both pointers are simply dropped, with no remove_listener call.
    // The base still has to hear of it for whatever the journal listens to.
    if (other != nullptr && other == shopkeeper_reference)
    {
        shopkeeper = nullptr;
        shopkeeper_reference = nullptr;
    }
    Menu_Journal::unlink(other);
}

// Tab and button are appended together to keep the indices equal, and the row is laid out again to
// make room for the new button.
void GeneralMenu_Gamepad::add_tab(JournalTab* tab)
{
    tabs.push_back(tab);
    auto* button = new ImageButton(MENUS_SHEET, "tab_normal", "tab_selected");
    button->set_label(tab->name, ui_font_name(), ui_font_size(), WHITE, 1.0f, 1);
    tab_buttons.push_back(button);
    layout_tabs();
}

void GeneralMenu_Gamepad::layout_tabs()
{
    if (tab_buttons.empty() || shoulder_buttons.size() < 2)
        return;
    const Orvane::Rectangle<float> bounds = frame->get_bounds();
    const Orvane::Vector2<float> first = tab_buttons.front()->get_scaled_size();
    // Half a button above the frame's top edge, for the glyphs and the tab buttons alike.
    const float y = bounds.y - first.y * 0.5f;
    shoulder_buttons[0]->set_button_position(Orvane::Vector2<float>(bounds.x + first.x * 0.5f, y));
    shoulder_buttons[1]->set_button_position(Orvane::Vector2<float>(bounds.x + bounds.width - first.x * 0.5f, y));
    // The first button's width sets the spacing. In a 690 wide frame starting at x 0, with buttons
    // 100 wide, the glyphs stand at 50 and 640 and the tab buttons at 160, 270 and so on.
    float x = bounds.x + first.x * 0.5f + first.x + TAB_GAP;
    for (size_t i = 0; i < tab_buttons.size() && i < tabs.size(); ++i)
    {
        // A tab that cannot be chosen takes no room, so the next one moves up into its place. Its
        // button keeps an old position, which draw never shows.
        if (!tabs[i]->available)
            continue;
        tab_buttons[i]->set_button_position(Orvane::Vector2<float>(x, y));
        x += tab_buttons[i]->get_scaled_size().x + TAB_GAP;
    }
}

// Does not look at whether the tab is available: the stepping methods and the journal key check
// that before they call. Selecting the current tab again is allowed and re-applies its state,
// which the resize relies on.
void GeneralMenu_Gamepad::select_tab(int i)
{
    tab_index = i;
    if (i < 0 || i >= static_cast<int>(tabs.size()))
        return;
    for (int j = 0; j < static_cast<int>(tabs.size()); ++j)
    {
        JournalTab* tab = tabs[static_cast<size_t>(j)];
        ImageButton* button = j < static_cast<int>(tab_buttons.size()) ? tab_buttons[static_cast<size_t>(j)] : nullptr;
        if (j == i)
        {
            // Only a store about to show is bound; showing the menu binds it otherwise.
            if (visible && shop_open && shopkeeper != nullptr)
                if (GeneralMenu_Tab_Store* store = store_tab())
                    store->bind_shopkeeper(shopkeeper);
            // A closed menu keeps its tabs inactive: activating a tab shows the window it wraps, and the game
            // asks those windows whether they are open (StoreMenu::instance and Menu_Inventory::instance are the
            // store and the inventory of these tabs), so a window shown behind a closed menu would read as an open
            // shop or bag that nobody sees. Here the tab only becomes current; showing the menu activates it.
            tab->set_active(visible);
            tab->set_visible(true);
            set_depth(depth);
            current_tab = tab;
            layout_scroll_bar();
            if (button != nullptr)
                button->set_highlighted(true);
        }
        else
        {
            // Every other tab is switched off on each call, not just the previous one, so the
            // result does not depend on what was current before.
            tab->set_active(false);
            tab->set_visible(false);
            if (button != nullptr)
                button->set_highlighted(false);
        }
    }
}

// Closing also runs each time the menu hides, with or without a shop, so the steps below must do
// no harm when none was open.
void GeneralMenu_Gamepad::set_shop_open(bool open)
{
    shop_open = open;
    if (GeneralMenu_Tab_Inventory* inventory = inventory_tab())
        inventory->menu->set_shop_open(open);
    if (open)
    {
        for (JournalTab* tab : tabs)
            tab->available = false;
        // A size above 1 guarantees that both indices exist.
        if (tabs.size() > TAB_INVENTORY)
        {
            tabs[TAB_STORE]->available = true;
            tabs[TAB_INVENTORY]->available = true;
        }
        layout_tabs();
        return;
    }
    // By now shop_open is false and the keeper is dropped, so the select_tab call further down
    // cannot bind the store again.
    bind_shopkeeper(nullptr);
    // The one goodbye of the shop, however the menu closed; the game screen forgets the keeper with it, so that
    // walking into the keeper opens the shop again.
    if (GeneralMenu_Tab_Store* store = store_tab())
        store->menu->close_shop();
    if (GameScreen::instance != nullptr)
        GameScreen::instance->close_store();
    for (size_t j = 0; j < tabs.size(); ++j)
        tabs[j]->available = j != TAB_STORE;
    select_tab(TAB_INVENTORY);
    layout_tabs();
}

void GeneralMenu_Gamepad::select_previous_tab()
{
    const int count = static_cast<int>(tabs.size());
    if (count == 0)
        return;
    int i = tab_index;
    // At most one full round, so the loop ends even if no tab can be chosen, back at the starting
    // index. With a shop open, stepping back from 0 passes 3 and 2 and stops at 1; without one,
    // stepping back from 1 passes 0 and stops at 3.
    for (int step = 0; step < count; ++step)
    {
        i = i - 1 < 0 ? count - 1 : i - 1;
        if (tabs[static_cast<size_t>(i)]->available)
            break;
    }
    select_tab(i);
}

void GeneralMenu_Gamepad::select_next_tab()
{
    const int count = static_cast<int>(tabs.size());
    if (count == 0)
        return;
    int i = tab_index;
    // The mirror of the step back: with a shop open 1 passes 2 and 3 and wraps to 0; without one 3
    // wraps past 0 to 1.
    for (int step = 0; step < count; ++step)
    {
        i = i + 1 >= count ? 0 : i + 1;
        if (tabs[static_cast<size_t>(i)]->available)
            break;
    }
    select_tab(i);
}

void GeneralMenu_Gamepad::set_depth(float value)
{
    // The journal's parts go just in front; the menu keeps the depth it was given, so that selecting a tab (which
    // applies the menu's depth again) does not creep forwards.
    Menu_Journal::set_depth(value - MENU_IN_FRONT);
    // Must follow the base call, so that the depth kept is the one given and not the one moved
    // forwards.
    depth = value;
    for (ImageButton* button : tab_buttons)
        button->set_button_depth(value - BUTTONS_IN_FRONT);
    if (close_glyph != nullptr)
        close_glyph->set_button_depth(value - BUTTONS_IN_FRONT);
    for (ImageButtonGamePadButton* glyph : shoulder_buttons)
        glyph->set_button_depth(value - BUTTONS_IN_FRONT);
    if (dimmer != nullptr)
        dimmer->depth = value + DIMMER_BEHIND;
}

void GeneralMenu_Gamepad::draw()
{
    if (visible)
        dimmer->draw();
    // During a slide only the dimmer and the journal are drawn; the buttons and glyphs appear once
    // the menu has come to rest.
    if (visible && !sliding)
    {
        for (size_t i = 0; i < tab_buttons.size() && i < tabs.size(); ++i)
            if (tabs[i]->available)
                tab_buttons[i]->draw();
        for (ImageButtonGamePadButton* glyph : shoulder_buttons)
            glyph->draw();
        close_glyph->draw();
    }
    Menu_Journal::draw();
}

void GeneralMenu_Gamepad::after_hiding()
{
    // The store window goes first, before set_shop_open makes the inventory current.
    if (StoreMenu::instance != nullptr && StoreMenu::instance->is_visible())
        StoreMenu::instance->set_visible(false);
    // The menu is already hidden here, so the select_tab inside passes false to set_active and
    // opens no window.
    set_shop_open(false);
    // The inventory tab is current again; its window shows only with the menu.
    if (current_tab != nullptr && current_tab->active)
        current_tab->set_active(false);
}

void GeneralMenu_Gamepad::activate_current_tab()
{
    if (current_tab == nullptr)
        return;
    // Bound again each time it shows: the keeper may have restocked or gone meanwhile.
    if (tab_index == TAB_STORE && shop_open && shopkeeper != nullptr)
        if (GeneralMenu_Tab_Store* store = store_tab())
            store->bind_shopkeeper(shopkeeper);
    current_tab->set_active(true);
}

void GeneralMenu_Gamepad::set_visible(bool value)
{
    // The state before and after the base call is compared, because the request alone does not
    // tell what happened. Hiding a menu that is already hidden thus ends no shop, while showing a
    // visible one activates its tab again.
    const bool was_visible = visible;
    Menu_Journal::set_visible(value);
    if (value && visible)
        activate_current_tab();
    // A menu in the middle of a slide ignores the request and stays as it is.
    if (!value && was_visible && !visible)
        after_hiding();
}

void GeneralMenu_Gamepad::show(bool value, bool animate)
{
    // The same comparison as in set_visible, so that both ways of hiding end the shop.
    const bool was_visible = visible;
    Menu_Journal::show(value, animate);
    if (value && visible)
        activate_current_tab();
    if (!value && was_visible && !visible)
        after_hiding();
}

bool GeneralMenu_Gamepad::on_pad_button_pressed(Orvane::GamePad* pad)
{
    if (!visible || sliding || pad == nullptr)
        return false;
    // B is tested before the tab sees the press, so no tab can keep the menu from closing. The
    // shoulder buttons come after the tab, which may use them itself.
    if (let_go(pad, Orvane::PadButton_B))
    {
        set_visible(false);
        return true;
    }
    if (current_tab != nullptr && current_tab->on_pad_button_pressed(pad))
        return true;
    if (let_go(pad, Orvane::PadButton_LeftShoulder) || let_go(pad, Orvane::PadButton_LeftTrigger))
    {
        select_previous_tab();
        return true;
    }
    if (let_go(pad, Orvane::PadButton_RightShoulder) || let_go(pad, Orvane::PadButton_RightTrigger))
    {
        select_next_tab();
        return true;
    }
    // Taken even if nobody used it, so that the menus behind do not react to the press.
    return true;
}

bool GeneralMenu_Gamepad::holds_pad_focus(Orvane::GamePad* pad)
{
    (void)pad;
    if (visible)
        return true;
    // A hidden menu can still hold the focus if its current tab says so.
    return current_tab != nullptr && current_tab->holds_pad_focus();
}

bool GeneralMenu_Gamepad::on_journal_key()
{
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    const ConfigManager* config = ConfigManager::instance;
    if (keyboard == nullptr || config == nullptr)
        return false;
    const int key = config->keys[KeyAction_Quests];
    if (key == Orvane::KeyCode_None || !keyboard->is_key_just_pressed(key))
        return false;
    // Checked before anything opens or closes: while a shop is open the key is left untaken and
    // the shop stays as it is.
    if (tabs.size() <= TAB_QUESTS || !tabs[TAB_QUESTS]->available)
        return false;
    if (visible && tab_index == TAB_QUESTS)
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->toggle_menu(this);
        else
            set_visible(false);
        return true;
    }
    if (!visible)
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->toggle_menu(this);
        else
            set_visible(true);
    }
    // Comes after the opening, so that visible is already true and select_tab activates the Quests
    // tab along with making it current. From another tab of a visible menu this line alone does
    // the switch.
    select_tab(TAB_QUESTS);
    return true;
}

bool GeneralMenu_Gamepad::on_key_input()
{
    if (on_journal_key())
        return true;
    const Orvane::Keyboard* keyboard = Orvane::Keyboard::instance;
    if (keyboard == nullptr)
        return false;
    if (keyboard->is_key_just_pressed(Orvane::KeyCode_I))
    {
        if (GameScreen::instance != nullptr)
            GameScreen::instance->toggle_menu(this);
        else
            set_visible(!visible);
        return true;
    }
    // While the menu is hidden N is not taken and stays free for others.
    if (keyboard->is_key_just_pressed(Orvane::KeyCode_N) && visible)
    {
        select_next_tab();
        return true;
    }
    return false;
}

void GeneralMenu_Gamepad::on_moved(const Orvane::Vector2<float>& delta)
{
    Menu_Journal::on_moved(delta);
    layout_tabs();
    const Orvane::Vector2<float> top_left = frame_top_left();
    // Either lookup may give null, and the cast keeps it null for the test below.
    for (JournalTab* tab : {static_cast<JournalTab*>(store_tab()), static_cast<JournalTab*>(inventory_tab())})
        if (tab != nullptr)
            tab->move_to(top_left);
    if (close_glyph != nullptr)
    {
        const Orvane::Rectangle<float> bounds = frame->get_bounds();
        close_glyph->set_button_position(
            Orvane::Vector2<float>(bounds.x + bounds.width, bounds.y + bounds.height) + CLOSE_FROM_CORNER);
    }
    // The windows keep their place at the frame's corner, also while the menu is dragged.
    BaseMenu* window = nullptr;
    if (tab_index == TAB_STORE && store_tab() != nullptr)
        window = store_tab()->menu;
    else if (tab_index == TAB_INVENTORY && inventory_tab() != nullptr)
        window = inventory_tab()->menu;
    if (window != nullptr)
    {
        window->position = top_left;
        window->home_position = top_left;
        // The position has just been set outright, so the shift passed is zero; the call is there
        // to let the window follow up on its new place.
        window->on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    }
}

void GeneralMenu_Gamepad::on_screen_resize(int width, int height)
{
    // The fallback centre: a screen of 1280 by 720 gives (640, 350).
    position = Orvane::Vector2<float>(static_cast<float>(width) * 0.5f,
                                      static_cast<float>(height) * 0.5f - RAISED_OVER_CENTRE);
    home_position = position;
    Orvane::Rectangle<float> visible_area;
    visible_screen_rectangle(&visible_area, 1.0f);
    // A usable visible area replaces the fallback and is centred without the raise, so an area of
    // 1280 by 720 at the origin gives (640, 360). An empty one is ignored.
    if (visible_area.width > 0.0f && visible_area.height > 0.0f)
    {
        position = Orvane::Vector2<float>(visible_area.x + visible_area.width * 0.5f,
                                          visible_area.y + visible_area.height * 0.5f);
        home_position = position;
    }
    frame->position = position;
    // The dimmer takes the whole screen, not just the visible area, so no bright border is left.
    dimmer->set_size(static_cast<float>(width), static_cast<float>(height));
    const Orvane::Vector2<float> top_left = frame_top_left();
    if (GeneralMenu_Tab_Inventory* tab = inventory_tab())
    {
        tab->move_to(top_left);
        tab->menu->set_home_position(top_left);
    }
    if (GeneralMenu_Tab_Store* tab = store_tab())
    {
        tab->move_to(top_left);
        tab->menu->set_home_position(top_left);
    }
    // With home positions set, a move by zero re-places the tabs, the close glyph and the current
    // window from the new frame bounds.
    on_moved(Orvane::Vector2<float>(0.0f, 0.0f));
    layout_tabs();
    // Selects the same tab again to re-apply its active state, its depth and the scroll bar's
    // layout.
    select_tab(tab_index);
}

void GeneralMenu_Gamepad::update(float& elapsed_ms)
{
    Menu_Journal::update(elapsed_ms);
}
} // namespace Murkhollow
