/*
 * Keeps a pad-button glyph in step with the physical button. Press and release events from the pad
 * manager both end in on_button_pressed, where accepts filters out foreign pads, hidden or unbound
 * buttons and depths outside the dialog band, and changed drops events about other buttons. What
 * remains sets the glyph from the buttons held at that moment, not from the kind of event. Nothing
 * reacts before bind_button, because active starts out false and is set there.
 */
#include "game/gui/ImageButtonGamePadButton.h"
#include "engine/graphics/Font.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "game/data/ControllerGlyphs.h"
#include "game/gui/guiMenuManager.h"
#include "game/play/Profile.h"

namespace Murkhollow
{
namespace
{
constexpr float LABEL_GAP = 5.0f;
}

ImageButtonGamePadButton::ImageButtonGamePadButton() : ImageButton("", "", "")
{
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
}

ImageButtonGamePadButton::~ImageButtonGamePadButton()
{
    // At shut-down the input devices may go before the menus that own these buttons.
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->remove_listener(this);
}

void ImageButtonGamePadButton::set_visible(bool value)
{
    visible = value;
    set_highlighted(false);
}

void ImageButtonGamePadButton::set_button_position(const Orvane::Vector2<float>& at)
{
    position = at;
    if (label == nullptr)
        return;
    const Orvane::Rectangle<float> glyph = get_bounds();
    // Half the glyph's height plus a third of the height of a capital I: a 30 px glyph at y 100
    // and a 12 px letter give 119.
    const float y = glyph.y + glyph.height * 0.5f + label->measure_text("I").y / 3.0f;
    const float x = label->get_alignment() == Orvane::TextAlignment_Right ? glyph.x - LABEL_GAP
                                                                          : glyph.x + glyph.width + LABEL_GAP;
    label->position = Orvane::Vector2<float>(x, y) + label_offset;
}

void ImageButtonGamePadButton::bind_button(int button, bool ignore_depth)
{
    set_scale(1.0f);
    active = true;
    bound_button = button;
    ignore_dialog_depth = ignore_depth;
    controller_button_image(button, &sheet, &image, &image_over);
    highlighted = false;
    if (!image.empty())
        set_sprite(sheet, image);
    // The new glyph may have another width, and a label on its right starts from that edge.
    set_button_position(position);
}

void ImageButtonGamePadButton::set_alternate_button(int button)
{
    // An index out of range is stored as -1 and disabled, so changed and held do not ask the pad
    // about it.
    alternate_enabled = button >= 0 && button < Orvane::PAD_BUTTON_COUNT;
    alternate_button = alternate_enabled ? button : -1;
}

bool ImageButtonGamePadButton::accepts(Orvane::GamePad* pad) const
{
    if (pad == nullptr)
        return false;
    // Without a profile there is no chosen pad, so events from any pad pass.
    if (Profile::instance && pad->id != Profile::instance->gamepad_id)
        return false;
    if (!visible || !active)
        return false;
    if (guiMenuManager::instance && !ignore_dialog_depth)
    {
        const Orvane::Vector2<float> band = guiMenuManager::instance->get_dialog_depth_range();
        if (depth < band.x || depth > band.y)
            return false;
    }
    return true;
}

bool ImageButtonGamePadButton::changed(Orvane::GamePad* pad) const
{
    const auto moved = [pad](int button)
    { return pad->is_button_just_pressed(button) || pad->is_button_just_released(button); };
    // An event names the pad but not the button, so the pad is asked whether one of ours has just
    // moved.
    return moved(bound_button) || (alternate_enabled && moved(alternate_button));
}

bool ImageButtonGamePadButton::held(Orvane::GamePad* pad) const
{
    return pad->is_button_down(bound_button) || (alternate_enabled && pad->is_button_down(alternate_button));
}

void ImageButtonGamePadButton::on_button_pressed(Orvane::GamePad* pad)
{
    // Letting go of one of the two buttons keeps the pressed glyph while the other is still held.
    if (accepts(pad) && changed(pad))
        set_highlighted(held(pad));
}

void ImageButtonGamePadButton::on_button_released(Orvane::GamePad* pad)
{
    on_button_pressed(pad);
}
} // namespace Murkhollow
