/*
 * Shows a floppy-disk picture while storage requests are open, using a counter rather than a flag
 * so that overlapping requests keep it visible until the last one ends. Construction registers the
 * icon with the application, and the picture is loaded separately in initialize(). Raising or
 * lowering the counter also places the icon, and drawing only reads the two.
 */
#include "game/gui/AccessingStorageIcon.h"
#include "engine/core/Application.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/UiFonts.h"

namespace Murkhollow
{
namespace
{
constexpr const char* ICON_SHEET = "floppy_disk";
constexpr const char* ICON_AREA = "floppy_disk";
constexpr float ICON_SCALE = 0.75f;
constexpr float ICON_DEPTH = 0.09f;
} // namespace

AccessingStorageIcon* AccessingStorageIcon::instance = nullptr;

AccessingStorageIcon::AccessingStorageIcon()
{
    name = "AccessingStorageIcon";
    icon = new Orvane::Sprite();
    icon->set_scale(ICON_SCALE);
    icon->depth = ICON_DEPTH;
    if (Orvane::Application::instance)
        Orvane::Application::instance->components.push_back(this);
    instance = this;
    set_enabled(true);
}

AccessingStorageIcon::~AccessingStorageIcon()
{
    // A newer icon may already have taken over the instance pointer; it must not be cleared by the
    // old one going.
    if (instance == this)
        instance = nullptr;
    if (Orvane::Application::instance)
        Orvane::Application::instance->remove_component(this);
    delete icon;
}

void AccessingStorageIcon::initialize()
{
    // The picture is fetched here, once the graphics device exists, rather than in the constructor: an icon made
    // but never started holds no texture that could go before it does.
    icon->set_sprite(ICON_SHEET, ICON_AREA);
    icon->set_scale(ICON_SCALE);
    layout();
}

void AccessingStorageIcon::add_request()
{
    // Drawing does not place the icon, so its position is brought up to date with the visible
    // rectangle here and in remove_request().
    requests++;
    layout();
}

void AccessingStorageIcon::remove_request()
{
    if (requests > 0)
        requests--;
    layout();
}

void AccessingStorageIcon::layout()
{
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    // On a visible area of 1280 by 720 at the origin, a 48 by 48 icon gets the position (48, 672).
    icon->position =
        Orvane::Vector2<float>(visible.x + icon->get_width(), visible.y + visible.height - icon->get_height());
}

void AccessingStorageIcon::draw()
{
    if (requests <= 0 || Orvane::SpriteBatch::instance == nullptr)
        return;
    // Placed in back-buffer pixels, whatever viewport the screen below left behind.
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_full_viewport();
    Orvane::SpriteBatch::instance->begin();
    icon->draw();
    Orvane::SpriteBatch::instance->end();
}

void AccessingStorageIcon::rebuild()
{
    AccessingStorageIcon* old = instance;
    if (old == nullptr)
        return;
    // Taken out of the application's list before the release, so the list keeps no pointer to an
    // icon that may be gone.
    if (Orvane::Application::instance)
        Orvane::Application::instance->remove_component(old);
    old->release();
    AccessingStorageIcon* made = new AccessingStorageIcon();
    // Called directly, since the application's own call comes when its main loop starts. The new
    // icon begins with no open requests.
    made->initialize();
}
} // namespace Murkhollow
