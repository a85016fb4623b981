/*
 * Shows one page at a time over a dimming backdrop and closes itself when asked to go past the
 * last page. A click and a pad release both go through select_page, which moves current_page and
 * restarts the page it lands on. update and draw forward to that page while the window is visible,
 * so a hidden page neither moves nor draws.
 */
#include "game/screens/CreditsMenu.h"
#include "engine/core/Color.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/gui/ImageButton.h"
#include "game/screens/CreditsPag1.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color BACKDROP_COLOUR(0, 0, 0, 190);
// The credits column is centred on the screen's middle line, its first line 100 px above the middle.
const Orvane::Vector2<float> PAGE_START_OFFSET(0.0f, -100.0f);
constexpr float PAGE_IN_FRONT = 0.0001f;
constexpr float CLOSE_IN_FRONT = 0.00001f;

// Without a graphics device the size is zero, so the window can still be built, with an empty
// backdrop.
Orvane::Vector2<float> back_buffer_size()
{
    const Orvane::Gfx* gfx = Orvane::Gfx::instance;
    if (gfx == nullptr)
        return Orvane::Vector2<float>(0.0f, 0.0f);
    return Orvane::Vector2<float>(static_cast<float>(gfx->get_back_buffer_width()),
                                  static_cast<float>(gfx->get_back_buffer_height()));
}
} // namespace

CreditsMenu::CreditsMenu(const Orvane::Vector2<float>& at) : BaseMenu(Orvane::Vector2<float>(0.0f, 0.0f))
{
    name = "CreditsMenu";
    position = at;
    backdrop = new Orvane::Sprite();
    if (Orvane::ResourceManager::instance != nullptr)
        backdrop->set_texture(Orvane::ResourceManager::instance->get_white_texture());
    backdrop->set_size(back_buffer_size());
    backdrop->origin = Orvane::Vector2<float>(0.5f, 0.5f);
    backdrop->position = position;
    backdrop->color = BACKDROP_COLOUR;
    // The page takes the x of its middle line and works out its own left edge. For a menu at (0,
    // 0) the page starts from (0, -100).
    pages.push_back(new CreditsPag1(back_buffer_size(), position + PAGE_START_OFFSET, depth - PAGE_IN_FRONT));
    select_page(0);
}

CreditsMenu::~CreditsMenu()
{
    for (Page* page : pages)
        delete page;
    pages.clear();
    backdrop->release();
}

void CreditsMenu::select_page(int index)
{
    if (index >= static_cast<int>(pages.size()))
    {
        // Hiding calls select_page(0) in turn; the nesting ends there because 0 is below the page
        // count, which needs at least one page in the list.
        set_visible(false);
        close();
        index = 0;
    }
    if (index < 0 || pages.empty())
        return;
    current_page = index;
    pages[static_cast<size_t>(current_page)]->show();
}

void CreditsMenu::set_visible(bool value)
{
    BaseMenu::set_visible(value);
    set_enabled(visible);
    // Runs on hiding as well as on showing, so the page is back at its start either way.
    select_page(0);
}

void CreditsMenu::update(float& elapsed_ms)
{
    if (visible && current_page >= 0 && current_page < static_cast<int>(pages.size()))
        pages[static_cast<size_t>(current_page)]->update(elapsed_ms);
}

void CreditsMenu::draw()
{
    if (!visible)
        return;
    backdrop->draw();
    if (current_page >= 0 && current_page < static_cast<int>(pages.size()))
        pages[static_cast<size_t>(current_page)]->draw();
}

void CreditsMenu::set_depth(float value)
{
    depth = value;
    if (close_button != nullptr)
        close_button->set_button_depth(value - CLOSE_IN_FRONT);
    backdrop->depth = value;
    for (Page* page : pages)
        page->set_depth(value - CLOSE_IN_FRONT);
}

void CreditsMenu::on_mouse_up(const Orvane::Vector2<float>& at)
{
    BaseMenu::on_mouse_up(at);
    select_page(current_page + 1);
}

bool CreditsMenu::on_pad_button_pressed(Orvane::GamePad* pad)
{
    // Acts on release, not on press; false tells the caller that this window did nothing with the
    // event.
    if (pad == nullptr ||
        !(pad->is_button_just_released(Orvane::PadButton_B) || pad->is_button_just_released(Orvane::PadButton_A)))
        return false;
    select_page(current_page + 1);
    return true;
}

void CreditsMenu::on_screen_resize(int width, int height)
{
    backdrop->set_size(static_cast<float>(width), static_cast<float>(height));
    backdrop->origin = Orvane::Vector2<float>(0.5f, 0.5f);
    backdrop->position = position;
}
} // namespace Murkhollow
