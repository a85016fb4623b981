/*
 * Plays achievement banners one at a time through a small cycle: slide in, count down, slide out,
 * then take the next request from the queue. The busy flag spans that whole cycle and decides
 * whether a request starts or waits, while the showing flag only decides whether anything is
 * drawn. Only the frame is animated; the picture and the text are placed from the frame's bounds
 * before each drawing, which makes them travel with it.
 */
#include "game/gui/AchievementPopUp.h"
#include "game/gui/BackBuffer.h"
#include "engine/core/AnimationManager.h"
#include "engine/core/Application.h"
#include "engine/core/Callback.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/graphics/SpriteBatch.h"
#include "game/data/UiFonts.h"

namespace Murkhollow
{
namespace
{
constexpr const char* FRAME_SHEET = "warning_box";
constexpr const char* FRAME_AREA = "warning_box";
constexpr const char* FIRST_ICON_AREA = "controller";
constexpr float FRAME_DEPTH = 0.6f;
constexpr float POPUP_ICON_DEPTH = 0.55f;
constexpr float TEXT_DEPTH = 0.5f;
constexpr float ICON_MARGIN = 10.0f;
constexpr float TEXT_GAP = 10.0f;
constexpr float TEXT_RAISE = 3.0f;

} // namespace

AchievementPopUp* AchievementPopUp::instance = nullptr;

// Neither creates the sprites nor joins the application's list; both are left to whoever creates
// the pop-up, as rebuild() does.
AchievementPopUp::AchievementPopUp()
{
    name = "AchievementPopUp";
    instance = this;
}

AchievementPopUp::~AchievementPopUp()
{
    if (instance == this)
        instance = nullptr;
    if (Orvane::Application::instance)
        Orvane::Application::instance->remove_component(this);
    // The frame goes last of the three: a slide still running on it is dropped, callback and all, when it goes.
    delete text;
    delete icon;
    delete frame;
}

void AchievementPopUp::initialize()
{
    // The frame doubles as the sign that initialize has run: a second call returns here, and
    // show() queues requests as long as it is null.
    if (frame != nullptr)
        return;
    frame = new Orvane::Sprite(FRAME_SHEET, FRAME_AREA);
    frame->set_size(FRAME_WIDTH, FRAME_HEIGHT);
    // Hung from the middle of its top edge, so that it slides down from the screen's top centre.
    frame->origin = Orvane::Vector2<float>(frame->get_source_rectangle().width / 2.0f, 0.0f);
    frame->depth = FRAME_DEPTH;

    icon = new Orvane::Sprite(FRAME_SHEET, FIRST_ICON_AREA);
    icon->depth = POPUP_ICON_DEPTH;

    text = new Orvane::Font(ui_font_name(), ui_font_size());
    text->set_alignment(Orvane::TextAlignment_Left);
    text->depth = TEXT_DEPTH;

    if (!pending.empty())
    {
        // Copied before pop_front(), which would destroy the element a reference pointed to. One
        // request is started; the rest follow as each banner finishes.
        const StringTriple first = pending.front();
        pending.pop_front();
        start(first);
    }
}

void AchievementPopUp::show(const std::string& sheet, const std::string& image, const std::string& message)
{
    // The order differs from the parameters: StringTriple holds the text first, then sheet and
    // image.
    StringTriple request{message, sheet, image};
    if (busy || frame == nullptr)
    {
        pending.push_back(request);
        return;
    }
    start(request);
}

void AchievementPopUp::start(const StringTriple& request)
{
    frame->position = Orvane::Vector2<float>(static_cast<float>(back_buffer_width()) * 0.5f, 0.0f);
    showing = true;
    busy = true;
    // The picture is set before the text is wrapped, because the space left for the text depends
    // on the picture's width.
    icon->set_sprite(request.sheet, request.image);
    const Orvane::Rectangle<float> source = icon->get_source_rectangle();
    icon->origin = Orvane::Vector2<float>(source.width / 2.0f, source.height / 2.0f);
    text->set_text(request.text);
    // With a frame 350 wide and a picture 64 wide, the text wraps at 350 - (64 + 20) = 266.
    text->wrap_to_width(frame->get_width() - (icon->get_width() + 2.0f * ICON_MARGIN));
    text->refresh_layout();
    slide_in();
    // The banner's time counts from the start of the slide-in, so it stays SHOWN_MS once fully in.
    time_left = SLIDE_MS + SHOWN_MS;
    set_enabled(true);
}

void AchievementPopUp::slide_in()
{
    Orvane::Rectangle<float> visible;
    visible_screen_rectangle(&visible, 1.0f);
    // The frame hangs from its top edge, so one frame height above the visible area hides it
    // completely. The picture and text are then placed against that starting position.
    frame->position.y = visible.y - frame->get_height();
    layout();
    const Orvane::Vector2<float> to(frame->position.x, visible.y);
    // Without an animation manager the banner appears in place at once; the countdown is the same
    // either way.
    if (Orvane::AnimationManager::instance)
        Orvane::AnimationManager::instance->start_move_to(frame, to, SLIDE_MS, false, nullptr);
    else
        frame->position = to;
}

void AchievementPopUp::slide_out()
{
    const Orvane::Vector2<float> to(frame->position.x, frame->position.y - frame->get_height());
    if (Orvane::AnimationManager::instance)
    {
        const cb::Callback1<void, Orvane::Object2d*> done(this, &AchievementPopUp::on_slid_out);
        Orvane::AnimationManager::instance->start_move_to(frame, to, SLIDE_MS, false, &done);
        return;
    }
    // Without an animation manager the end of the slide is reported by hand, otherwise busy would
    // stay true and the queue would never move on.
    frame->position = to;
    on_slid_out(frame);
}

void AchievementPopUp::on_slid_out(Orvane::Object2d*)
{
    // Both flags are cleared before start(), which sets them again for the next banner; cleared
    // afterwards, they would hide it.
    showing = false;
    busy = false;
    if (pending.empty())
        return;
    const StringTriple next = pending.front();
    pending.pop_front();
    start(next);
}

void AchievementPopUp::update(float& elapsed_ms)
{
    time_left -= elapsed_ms;
    if (time_left >= 0.0f)
        return;
    // Disabled before the slide-out, not after: without an animation manager slide_out() may start
    // the next banner straight away, and start() enables the component for it.
    set_enabled(false);
    slide_out();
}

void AchievementPopUp::layout()
{
    if (frame == nullptr)
        return;
    const Orvane::Rectangle<float> frame_bounds = frame->get_bounds();
    const Orvane::Rectangle<float> before = icon->get_bounds();
    // Moves the picture by the difference between where its left edge should be and where it is,
    // so its origin does not matter. With the frame's left edge at 465 and the picture's at 300,
    // it moves by 465 + 10 - 300 = 175.
    icon->position.x += frame_bounds.x + ICON_MARGIN - before.x;
    // The picture's origin is its centre, so the middle of the frame's height is its position as
    // it stands.
    icon->position.y = frame_bounds.y + frame_bounds.height / 2.0f;
    const Orvane::Rectangle<float> placed = icon->get_bounds();
    text->position = Orvane::Vector2<float>(placed.x + placed.width + TEXT_GAP, icon->position.y - TEXT_RAISE);
}

void AchievementPopUp::draw()
{
    if (!showing || frame == nullptr || Orvane::SpriteBatch::instance == nullptr)
        return;
    layout();
    // Placed in back-buffer pixels, whatever viewport the screen below left behind.
    if (Orvane::Gfx::instance)
        Orvane::Gfx::instance->set_full_viewport();
    Orvane::SpriteBatch::instance->begin();
    frame->draw();
    icon->draw();
    text->draw();
    Orvane::SpriteBatch::instance->end();
}

void AchievementPopUp::on_resolution_changed()
{
    // The busy flag stays set, so a request arriving now is queued instead of starting over the
    // hidden banner.
    showing = false;
}

void AchievementPopUp::rebuild()
{
    AchievementPopUp* old = instance;
    if (old == nullptr)
        return;
    if (Orvane::Application::instance)
        Orvane::Application::instance->remove_component(old);
    old->release();
    AchievementPopUp* made = new AchievementPopUp();
    // The constructor does not join the application's list, so the new pop-up is appended here.
    if (Orvane::Application::instance)
        Orvane::Application::instance->components.push_back(made);
    made->initialize();
}
} // namespace Murkhollow
