/*
 * Keeps the menus in a front-to-back list and offers input to them in that order. Handlers may
 * close or destroy menus, so the routing methods walk snapshot() and check is_registered before
 * touching each entry, while unlink drops a departing menu from the list. Raising or lowering a
 * menu moves it within the list and then spreads the depths anew. The menus are listened to, not
 * owned.
 */
#include "game/gui/guiMenuManager.h"
#include "game/gui/BaseMenu.h"
#include "game/gui/GameDialogBox.h"
#include "game/screens/PauseMenu.h"

#include <algorithm>

namespace Murkhollow
{
namespace
{
constexpr float FRONT_DEPTH = 0.16f;
constexpr float BACK_DEPTH = 0.23f;
constexpr float PAUSE_MENU_BAND = 0.1f;
} // namespace

guiMenuManager* guiMenuManager::instance = nullptr;

guiMenuManager::guiMenuManager()
{
    name = "guiMenuManager";
    instance = this;
}

guiMenuManager::~guiMenuManager()
{
    if (instance == this)
        instance = nullptr;
    for (BaseMenu* menu : menus)
        menu->remove_listener(this);
}

void guiMenuManager::add_menu(BaseMenu* menu)
{
    if (menu == nullptr)
        return;
    // A new menu joins at the back and keeps its own depth until the next reordering.
    menus.push_back(menu);
    menu->add_listener(this);
}

void guiMenuManager::unlink(Orvane::Reference* other)
{
    // Compares addresses only and calls nothing on the departing menu.
    std::erase_if(menus,
                  [other](const BaseMenu* menu) { return static_cast<const Orvane::Reference*>(menu) == other; });
    Orvane::Reference::unlink(other);
}

bool guiMenuManager::is_registered(const BaseMenu* menu) const
{
    return std::find(menus.begin(), menus.end(), menu) != menus.end();
}

void guiMenuManager::bring_to_front(BaseMenu* menu)
{
    auto found = std::find(menus.begin(), menus.end(), menu);
    if (found == menus.end())
        return;
    menus.erase(found);
    menus.insert(menus.begin(), menu);
    reassign_depths();
}

void guiMenuManager::send_to_back(BaseMenu* menu)
{
    auto found = std::find(menus.begin(), menus.end(), menu);
    if (found == menus.end())
        return;
    menus.erase(found);
    menus.push_back(menu);
    reassign_depths();
}

void guiMenuManager::reassign_depths()
{
    // The callers have just put a menu into the list, so the size is not zero. Seven menus give a
    // step of 0.01 and depths from 0.16 to 0.22; BACK_DEPTH itself is not reached.
    const float step = (BACK_DEPTH - FRONT_DEPTH) / static_cast<float>(menus.size());
    float d = FRONT_DEPTH;
    for (size_t i = 0; i < menus.size(); ++i)
    {
        BaseMenu* menu = menus[i];
        // A menu with a fixed depth keeps it but still uses up a slot and a step.
        if (!menu->fixed_depth)
            menu->set_depth(d);
        menu->order_index = static_cast<int>(i);
        // Runs while menus is being walked, so a handler must not add, remove or reorder menus.
        menu->on_order_changed();
        d += step;
    }
    // Fixed depths may not match their slots, so the list is sorted by actual depth to keep input
    // order in line with drawing order. Equal depths keep their relative order.
    std::stable_sort(menus.begin(), menus.end(), [](const BaseMenu* a, const BaseMenu* b) { return a->depth < b->depth; });
}

bool guiMenuManager::route_mouse_down(const Orvane::Vector2<float>& at)
{
    BaseMenu* hit = nullptr;
    for (BaseMenu* menu : snapshot())
    {
        if (!is_registered(menu))
            continue;
        if (hit == nullptr && menu->contains(at))
        {
            hit = menu;
            menu->on_mouse_down(at);
        }
        else
        {
            menu->on_press_elsewhere();
        }
    }
    // Raised only after every menu has heard of the press, and checked again because a handler may
    // have removed it meanwhile.
    if (hit != nullptr && is_registered(hit) && !hit->fixed_depth)
        bring_to_front(hit);
    return hit != nullptr;
}

bool guiMenuManager::route_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at)
{
    bool taken = false;
    for (BaseMenu* menu : snapshot())
    {
        if (!is_registered(menu))
            continue;
        // A dragged menu keeps getting moves after the pointer leaves it, even when a menu in
        // front has already taken the move. Once one is taken, the menus behind that are not
        // dragging are told the pointer is away.
        const bool hit = !taken && menu->contains(at);
        if (hit || menu->dragging)
        {
            menu->on_mouse_move(delta, at);
            taken = true;
        }
        else
        {
            menu->on_mouse_away();
        }
    }
    return taken;
}

bool guiMenuManager::route_mouse_up(const Orvane::Vector2<float>& at)
{
    for (BaseMenu* menu : snapshot())
    {
        if (!is_registered(menu))
            continue;
        if (menu->contains(at))
        {
            menu->on_mouse_up(at);
            return true;
        }
        // Only menus in front of the one hit are told; the return above ends the walk before those
        // behind it.
        menu->on_press_elsewhere();
    }
    return false;
}

bool guiMenuManager::route_key_input()
{
    // Stops at the first menu that takes the key. Hidden menus are asked too, unlike in
    // route_pad_update, so each handler decides for itself whether visibility matters.
    for (BaseMenu* menu : snapshot())
        if (is_registered(menu) && menu->on_key_input())
            return true;
    return false;
}

bool guiMenuManager::route_pad_button_pressed(Orvane::GamePad* pad)
{
    for (BaseMenu* menu : snapshot())
        if (is_registered(menu) && menu->on_pad_button_pressed(pad))
            return true;
    return false;
}

bool guiMenuManager::route_pad_update(Orvane::GamePad* pad)
{
    for (BaseMenu* menu : snapshot())
        if (is_registered(menu) && menu->is_visible() && menu->on_pad_update(pad))
            return true;
    return false;
}

void guiMenuManager::broadcast_screen_resize(int width, int height)
{
    for (BaseMenu* menu : snapshot())
        if (is_registered(menu))
            menu->on_screen_resize(width, height);
}

Orvane::Vector2<float> guiMenuManager::get_dialog_depth_range()
{
    // The cases go by priority: a visible dialog box gives a range of no width at its own depth,
    // then comes the pause menu with its band, then the first visible menu in the list.
    GameDialogBox* box = GameDialogBox::get_instance();
    if (box != nullptr && box->is_visible())
        return Orvane::Vector2<float>(box->depth, box->depth);
    if (PauseMenu::instance != nullptr && PauseMenu::instance->is_visible())
        return Orvane::Vector2<float>(PauseMenu::instance->depth, PauseMenu::instance->depth + PAUSE_MENU_BAND);
    if (!menus.empty())
    {
        // Half a step to either side keeps evenly spaced neighbours from overlapping: with seven
        // menus, the one at 0.16 spans 0.155 to 0.165.
        const float half = (BACK_DEPTH - FRONT_DEPTH) / static_cast<float>(menus.size()) * 0.5f;
        for (BaseMenu* menu : menus)
            if (menu->is_visible())
                return Orvane::Vector2<float>(menu->depth - half, menu->depth + half);
    }
    // With nothing visible, the whole depth range is open.
    return Orvane::Vector2<float>(0.0f, 1.0f);
}
} // namespace Murkhollow
