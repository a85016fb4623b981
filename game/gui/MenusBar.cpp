/*
 * Shows a row of buttons that open and close the inventory, journal, map and pause menus through
 * GameScreen. Each button listens to its menu and forgets it when the menu goes away. A button is
 * lit while its menu is open, and mouse movement also lights the one under the pointer; clicks,
 * keys and a timer bring the lights back to the open menus alone. layout_buttons derives the
 * buttons' places and the background, which is the bar's hit area, from position, so position has
 * to be set first.
 */
#include "game/gui/MenusBar.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameSound.h"
#include "game/data/UiFonts.h"
#include "game/menus/Menu_Inventory.h"
#include "game/menus/Menu_Journal.h"
#include "game/menus/MiniMap.h"
#include "game/play/GameScreen.h"
#include "game/screens/PauseMenu.h"

namespace Murkhollow
{
namespace
{
constexpr const char* SHEET = "game_menus";
constexpr float BUTTON_SCALE = 1.2f;
// This is BUTTON_SCALE times COMPACT_FACTOR, 1.2 * 0.8 = 0.96, written out: a change to either of
// those has to be repeated here.
constexpr float COMPACT_BUTTON_SCALE = 0.96f;
constexpr float COMPACT_FACTOR = 0.8f;
const Orvane::Vector2<float> FIRST_BUTTON(15.0f, -23.0f);
const Orvane::Vector2<float> COMPACT_FIRST_BUTTON(4.0f, -10.0f);
constexpr float BACKGROUND_EXTRA_WIDTH = 20.0f;
constexpr float BACKGROUND_HEIGHT = 64.8f;
constexpr float BUTTONS_IN_FRONT = 0.00001f;
const Orvane::Color BACKGROUND_COLOUR(0, 0, 0, 200);

struct ButtonPictures
{
    const char* image;
    const char* image_over;
};
// Matched by index with the menus array in the constructor, so both have to keep the same order.
const std::array<ButtonPictures, MenusBar::BUTTON_COUNT> PICTURES = {{
    {"btn_inventory", "btn_inventory_over"},
    {"btn_journal", "btn_journal_over"},
    {"btn_map", "btn_map_over"},
    {"btn_main_menu", "btn_main_menu_over"},
}};
} // namespace

MenusBar::MenuButton::MenuButton(const std::string& image_name, const std::string& image_over_name,
                                 BaseMenu* bound_menu)
    : ImageButton(SHEET, image_name, image_over_name), menu(bound_menu)
{
    if (menu != nullptr)
        menu->add_listener(this);
}

// A menu that went away first has already cleared the pointer through unlink, so remove_listener
// is called only on one that still exists.
MenusBar::MenuButton::~MenuButton()
{
    if (menu != nullptr)
        menu->remove_listener(this);
    menu = nullptr;
}

void MenusBar::MenuButton::unlink(Orvane::Reference* other)
{
    if (other != nullptr && other == menu)
        menu = nullptr;
    ImageButton::unlink(other);
}

bool MenusBar::MenuButton::menu_open() const
{
    return menu != nullptr && menu->is_visible();
}

MenusBar::MenusBar(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    fixed_depth = true;
    position = at;
    home_position = at;
    background = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        background->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    background->origin = Orvane::Vector2<float>(0.0f, 0.0f);
    background->color = BACKGROUND_COLOUR;
    background->position = at;
    size = background->size;
    scale = Orvane::Vector2<float>(1.0f, 1.0f);
    origin = background->origin;
    menu_size = background->get_scaled_size();

    // The instances are read once, here: a menu created later is not picked up, and a button whose
    // menu is null is never lit and toggles nothing.
    const std::array<BaseMenu*, BUTTON_COUNT> menus = {Menu_Inventory::instance, Menu_Journal::instance,
                                                       MiniMap::instance, PauseMenu::instance};
    const float button_scale = ConfigManager::compact_interface() ? COMPACT_BUTTON_SCALE : BUTTON_SCALE;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        buttons[i] = new MenuButton(PICTURES[i].image, PICTURES[i].image_over, menus[i]);
        buttons[i]->set_scale(button_scale);
        buttons[i]->set_highlighted(false);
    }
    if (ConfigManager::compact_interface())
    {
        // Disabling takes the button out of layout, hover and clicks. It has to happen before
        // layout_buttons, which then closes the gap.
        buttons[JOURNAL_BUTTON]->disabled = true;
        buttons[JOURNAL_BUTTON]->set_visible(false);
    }
    layout_buttons();
    set_enabled(true);
}

MenusBar::~MenusBar()
{
    for (MenuButton*& button : buttons)
    {
        if (button != nullptr)
            button->release();
        button = nullptr;
    }
    delete background;
}

void MenusBar::layout_buttons()
{
    const float s = ConfigManager::compact_interface() ? COMPACT_FACTOR : 1.0f;
    const Orvane::Vector2<float> offset = ConfigManager::compact_interface() ? COMPACT_FIRST_BUTTON : FIRST_BUTTON;
    // Only the y offset is scaled. For a bar at (0, 700) the first button goes to (15, 700 - 23 *
    // 1.2) = (15, 672.4), or in the compact interface to (4, 700 - 10 * 1.2 * 0.8) = (4, 690.4).
    Orvane::Vector2<float> at = position + Orvane::Vector2<float>(offset.x, offset.y * BUTTON_SCALE * s);
    background->position = at;
    float width = 0.0f;
    for (MenuButton* button : buttons)
    {
        if (button->disabled)
            continue;
        button->set_button_position(at);
        button->set_button_depth(depth - BUTTONS_IN_FRONT);
        at.x += button->get_width() + BUTTON_GAP;
        width += button->get_width() + BUTTON_GAP;
    }
    // The width holds a gap after the last button as well, plus the extra 20. The height is 64.8,
    // or 51.84 when compact.
    background->set_size(width + BACKGROUND_EXTRA_WIDTH, BACKGROUND_HEIGHT * s);
    size = background->get_scaled_size();
    menu_size = size;
}

void MenusBar::draw()
{
    for (MenuButton* button : buttons)
        button->draw();
}

bool MenusBar::contains(const Orvane::Vector2<float>& point) const
{
    return background->contains(point);
}

bool MenusBar::contains(float x, float y) const
{
    return background->contains(x, y);
}

void MenusBar::set_depth(float value)
{
    background->depth = value;
    BaseMenu::set_depth(value);
    for (MenuButton* button : buttons)
        button->set_button_depth(value - BUTTONS_IN_FRONT);
}

void MenusBar::on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    (void)delta;
    for (MenuButton* button : buttons)
    {
        if (!button->disabled)
            button->set_highlighted(button->menu_open() || button->contains(at));
    }
}

void MenusBar::on_mouse_up(const Orvane::Vector2<float>& at)
{
    // Any release the menus are given toggles: the bar has nothing else for the right button to do.
    for (MenuButton* button : buttons)
    {
        if (button->disabled || !button->contains(at))
            continue;
        // A button without a menu still clicks and takes the release. The lights are brought up to
        // date after the toggle, so they show the menu's new state.
        if (button->menu != nullptr && GameScreen::instance != nullptr)
            GameScreen::instance->toggle_menu(button->menu);
        GameSound::play(SOUND_CLICK);
        sync_highlights();
        return;
    }
}

void MenusBar::on_mouse_away()
{
    sync_highlights();
}

bool MenusBar::on_key_input()
{
    if (visible)
        sync_highlights();
    // The key is never taken, so a visible bar only uses the event as a moment to refresh its
    // lights.
    return false;
}

void MenusBar::on_screen_resize(int width, int height)
{
    (void)width;
    (void)height;
    Orvane::Rectangle<float> screen;
    visible_screen_rectangle(&screen, 1.0f);
    position = Orvane::Vector2<float>(screen.x, screen.y + screen.height - BOTTOM_RISE);
    home_position = position;
    background->position = position;
    layout_buttons();
}

void MenusBar::update(float& elapsed_ms)
{
    // The timer restarts from the full SYNC_MS without carrying over the time by which it ran
    // below zero. This catches menus opened or closed by other means than the bar's buttons.
    sync_timer -= elapsed_ms;
    if (sync_timer >= 0.0f)
        return;
    sync_timer = SYNC_MS;
    sync_highlights();
}

// Goes by the open menus alone, so a light that came from hovering goes out until the mouse next
// moves.
void MenusBar::sync_highlights()
{
    for (MenuButton* button : buttons)
        button->set_highlighted(button->menu_open());
}
} // namespace Murkhollow
