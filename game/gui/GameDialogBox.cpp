/*
 * Asks a yes-or-no question and hands the result to a callback. show lays out the texts and joins
 * the input devices; the handlers move the selection or call answer, which closes the box before
 * it calls back. draw remembers the current camera, which the mouse handlers need to bring the
 * pointer into the box's space. The handling counter ties this together: while a handler runs,
 * leaving the devices and releasing the box are both put off.
 */
#include "game/gui/GameDialogBox.h"
#include "engine/core/Matrix.h"
#include "engine/graphics/Camera2d.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Gfx.h"
#include "engine/input/GamePad.h"
#include "engine/input/GamePadManager.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PadButton.h"
#include "game/data/GameSound.h"
#include "game/data/Localization.h"
#include "game/data/UiFonts.h"
#include "game/play/Profile.h"

#include <algorithm>
#include <cmath>

namespace Murkhollow
{
namespace
{
constexpr const char* DIALOG_SHEET = "warning_box";
constexpr const char* FRAME = "warning_box";
constexpr const char* MARKER = "warning_selection";
constexpr const char* SELECTED_EFFECT = "general_menu_selected";
constexpr float TEXTS_IN_FRONT = 0.00002f;
constexpr float MARKER_IN_FRONT = 0.00001f;
constexpr float WRAP_MARGIN = 40.0f;
constexpr float MESSAGE_RISE = 35.0f;
constexpr float ANSWERS_DROP = 55.0f;
constexpr float MESSAGE_GAP = 10.0f;

void play_selected_effect()
{
    GameSound::play(SELECTED_EFFECT);
}

Orvane::Font* make_text()
{
    auto* text = new Orvane::Font(ui_font_name(), ui_font_size());
    text->set_alignment(Orvane::TextAlignment_Center);
    return text;
}

void set_text(Orvane::Font* font, const std::string& value)
{
    font->set_text(value);
    font->refresh_layout();
}

// A single infinite or NaN element makes the whole matrix unusable.
bool is_finite(const Orvane::Matrix& m)
{
    float values[16];
    m.to_array(values);
    return std::all_of(values, values + 16, [](float v) { return std::isfinite(v); });
}

} // namespace

// Counts a handler running on the box, so that a release from inside it waits, and leaves the devices once the
// outermost handler of a closed box ends: an answer that asks the next question then keeps the box registered
// instead of leaving and joining again within one device walk.
class GameDialogBox::HandlerScope
{
public:
    explicit HandlerScope(GameDialogBox& owner) : box(owner) { ++box.handling; }
    ~HandlerScope()
    {
        // Scopes nest: a click counts 1 in on_mouse_released and 2 in answer, and only the drop
        // back to 0 acts. This touches the box, which therefore has to outlive its outermost
        // handler.
        if (--box.handling == 0 && !box.visible)
            box.stop_listening();
    }
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    GameDialogBox& box;
};

GameDialogBox* GameDialogBox::instance = nullptr;
GameDialogBox* GameDialogBox::retired = nullptr;

GameDialogBox* GameDialogBox::get_instance()
{
    free_retired();
    if (instance == nullptr)
        instance = new GameDialogBox();
    return instance;
}

void GameDialogBox::release_instance()
{
    free_retired();
    GameDialogBox* box = instance;
    if (box == nullptr)
        return;
    // Cleared first, so a get_instance call made while this box closes builds a new one instead of
    // returning it.
    instance = nullptr;
    if (box->handling > 0)
    {
        // The device walk that called the box is still running over it: hide it and let it go later.
        box->close();
        retired = box;
        return;
    }
    box->release();
}

void GameDialogBox::free_retired()
{
    // A box whose handler is still running stays in retired until a later get_instance or
    // release_instance.
    if (retired == nullptr || retired->handling > 0)
        return;
    GameDialogBox* box = retired;
    retired = nullptr;
    box->release();
}

GameDialogBox::GameDialogBox() : Sprite(DIALOG_SHEET, FRAME)
{
    marker = new Orvane::Sprite(DIALOG_SHEET, MARKER);
    yes_label = make_text();
    no_label = make_text();
    message = make_text();
    set_text(yes_label, translated("Yes"));
    set_text(no_label, translated("No"));
    visible = false;
}

GameDialogBox::~GameDialogBox()
{
    // A box closed inside a handler can be hidden and still registered, so both flags count.
    if (visible || listening)
        close();
    remember_camera(nullptr);
    for (Orvane::Object2d* owned : {static_cast<Orvane::Object2d*>(marker), static_cast<Orvane::Object2d*>(yes_label),
                                    static_cast<Orvane::Object2d*>(no_label), static_cast<Orvane::Object2d*>(message)})
        if (owned != nullptr)
            owned->release();
    marker = nullptr;
    yes_label = no_label = message = nullptr;
    if (instance == this)
        instance = nullptr;
    if (retired == this)
        retired = nullptr;
}

void GameDialogBox::remember_camera(Orvane::Camera2d* value)
{
    // draw calls this every frame; without the early return the links would be made again each
    // time.
    if (value == camera)
        return;
    if (camera != nullptr)
    {
        camera->remove_listener(this);
        remove_listener(camera);
    }
    camera = value;
    if (camera != nullptr)
    {
        camera->add_listener(this);
        add_listener(camera);
    }
}

void GameDialogBox::unlink(Orvane::Reference* other)
{
    if (other == camera)
        camera = nullptr;
    Sprite::unlink(other);
}

void GameDialogBox::draw()
{
    if (!visible)
        return;
    Sprite::draw();
    message->draw();
    marker->draw();
    yes_label->draw();
    no_label->draw();
    // Pointer tests use the view the box was last drawn with. Until the first draw there is no
    // camera and the mouse position is taken as it is.
    remember_camera(Orvane::Gfx::instance ? Orvane::Gfx::instance->current_camera : nullptr);
}

void GameDialogBox::show(const Orvane::Vector2<float>& at, float box_depth, const std::string& message_text,
                         const AnswerCallback& callback)
{
    // Translated again for each question, so a language changed since construction shows.
    set_text(yes_label, translated("Yes"));
    set_text(no_label, translated("No"));
    depth = box_depth;
    position = at;

    set_text(message, message_text);
    float screen_width = get_width();
    if (Orvane::Gfx::instance)
        screen_width = static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width());
    // The narrower of screen and frame counts: a frame 600 wide on a 480 screen wraps the message
    // at 440.
    message->wrap_to_width(std::min(screen_width, get_width()) - WRAP_MARGIN);

    message->depth = yes_label->depth = no_label->depth = box_depth - TEXTS_IN_FRONT;
    marker->depth = box_depth - MARKER_IN_FRONT;

    // Set before set_position, which puts the marker on the selected label.
    selected = DialogBox_No;
    marker->position = no_label->position;

    stored_callback = callback;
    has_callback = !callback.is_empty();

    set_position(at);

    // A question replaced while shown is already registered. One asked from an answer callback
    // comes here hidden but still listening, and start_listening then adds nothing.
    if (!visible)
    {
        visible = true;
        start_listening();
    }
}

void GameDialogBox::set_position(const Orvane::Vector2<float>& at)
{
    position = at;
    message->position = at + Orvane::Vector2<float>(0.0f, -MESSAGE_RISE);

    const float answers_y = at.y + ANSWERS_DROP;
    const bool wider_than_screen =
        Orvane::Gfx::instance && get_width() > static_cast<float>(Orvane::Gfx::instance->get_back_buffer_width());
    // The answers move closer together when the frame is wider than the screen. For x 400 they
    // stand at 270 and 545, or at 320 and 490 in the narrow case.
    yes_label->position = Orvane::Vector2<float>(at.x + (wider_than_screen ? -80.0f : -130.0f), answers_y);
    no_label->position = Orvane::Vector2<float>(at.x + (wider_than_screen ? 90.0f : 145.0f), answers_y);

    // A tall message is pushed up to stay clear of the answers. If the Yes label's top is at 345,
    // the limit is 335; a message at 265 and 90 high would reach 355, so it moves to 245.
    const float limit = yes_label->get_bounds().y - MESSAGE_GAP;
    if (message->position.y + message->get_height() > limit)
        message->position.y = limit - message->get_height();

    marker->position = label_of(selected)->position;
}

void GameDialogBox::close()
{
    visible = false;
    // Inside a handler the box stays registered, and HandlerScope takes it off the devices at the
    // end if it is still hidden.
    if (handling == 0)
        stop_listening();
    notify_listeners();
    // notify_listeners dropped the camera link too.
    camera = nullptr;
}

void GameDialogBox::start_listening()
{
    // The flag keeps the box to one registration per device however often this is called.
    if (listening)
        return;
    listening = true;
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->add_listener(this);
    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->add_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->add_listener(this);
}

void GameDialogBox::stop_listening()
{
    if (!listening)
        return;
    listening = false;
    if (Orvane::Mouse::instance)
        Orvane::Mouse::instance->remove_listener(this);
    if (Orvane::Keyboard::instance)
        Orvane::Keyboard::instance->remove_listener(this);
    if (Orvane::GamePadManager::instance)
        Orvane::GamePadManager::instance->remove_listener(this);
}

void GameDialogBox::answer(DialogBoxButton button)
{
    HandlerScope scope(*this);
    // A copy: the callback may show the next question, which replaces the stored one while this one runs.
    const AnswerCallback callback = stored_callback;
    const bool call = has_callback;
    // Closing has to come before the callback: done afterwards, it would hide a next question that
    // the callback has just shown.
    close();
    if (call)
        callback(button);
}

Orvane::Font* GameDialogBox::label_of(int index) const
{
    return index == DialogBox_Yes ? yes_label : no_label;
}

void GameDialogBox::select(int index)
{
    // An index outside the two answers is ignored, so Right on No asks for 2 and the selection
    // stays instead of wrapping round.
    if (index >= 2 || index < 0 || index == selected)
        return;
    selected = index;
    marker->position = label_of(index)->position;
}

Orvane::Vector2<float> GameDialogBox::pointer_in_box_space()
{
    Orvane::Vector2<float> point = Orvane::Mouse::instance ? Orvane::Mouse::instance->get_position()
                                                           : Orvane::Vector2<float>(0.0f, 0.0f);
    if (camera == nullptr)
        return point;
    // A camera that shows nothing (zoom 0) has no inverse; the untransformed point is the best guess then.
    const Orvane::Matrix inverse = camera->get_view_matrix().invert();
    // The view matrix leads from the box's space to the screen, so its inverse takes the pointer
    // back.
    if (!is_finite(inverse))
        return point;
    return Orvane::Vector2<float>::transform(point, inverse);
}

int GameDialogBox::hit_answer(Orvane::Vector2<float>* tested_point)
{
    const Orvane::Vector2<float> point = pointer_in_box_space();
    if (tested_point != nullptr)
        *tested_point = point;
    // The marker serves as the hit area: it is laid over each answer in turn, so the clickable
    // area has the marker's size, not the word's. Callers have to put the marker back afterwards.
    marker->position = yes_label->position;
    if (marker->contains(point))
        return DialogBox_Yes;
    marker->position = no_label->position;
    if (marker->contains(point))
        return DialogBox_No;
    return -1;
}

void GameDialogBox::on_mouse_moved()
{
    if (!visible)
        return;
    HandlerScope scope(*this);
    // Saved because hit_answer leaves the marker on No after a miss.
    const Orvane::Vector2<float> kept = marker->position;
    const int hit = hit_answer();
    if (hit < 0)
        marker->position = kept;
    else if (hit != selected)
        select(hit);
    else
        marker->position = label_of(selected)->position;
}

void GameDialogBox::on_mouse_released()
{
    if (!visible)
        return;
    HandlerScope scope(*this);
    const int hit = hit_answer();
    // Undoes the move made by hit_answer. The answer below follows the click, which may differ
    // from the selection.
    marker->position = label_of(selected)->position;
    if (hit < 0)
        return;
    play_selected_effect();
    answer(static_cast<DialogBoxButton>(hit));
}

void GameDialogBox::on_key_down()
{
    if (!visible || !Orvane::Keyboard::instance)
        return;
    HandlerScope scope(*this);
    const Orvane::Keyboard& keys = *Orvane::Keyboard::instance;
    // One key is handled per call, with Escape first. A key matching no branch returns early and
    // stays available to the screen behind.
    if (keys.is_key_just_pressed(Orvane::KeyCode_Escape))
    {
        play_selected_effect();
        answer(DialogBox_Cancel);
    }
    else if (keys.is_key_just_pressed(Orvane::KeyCode_Enter))
    {
        play_selected_effect();
        answer(static_cast<DialogBoxButton>(selected));
    }
    else if (keys.is_key_just_pressed(Orvane::KeyCode_Left))
    {
        if (selected - 1 >= 0)
            select(selected - 1);
    }
    else if (keys.is_key_just_pressed(Orvane::KeyCode_Right))
    {
        select(selected + 1);
    }
    else
        return;
    // The answered box is gone before the screen behind it reads the keys of this frame.
    if (Orvane::Keyboard::instance != nullptr)
        Orvane::Keyboard::instance->take_just_pressed_keys();
}

void GameDialogBox::on_button_pressed(Orvane::GamePad* pad)
{
    if (!visible || pad == nullptr)
        return;
    // Other pads are ignored once a profile names the active one; without a profile every pad may
    // answer.
    if (Profile::instance && pad->id != Profile::instance->gamepad_id)
        return;
    HandlerScope scope(*this);
    // The pad's buttons act on release, the stick while pushed.
    if (pad->is_button_just_released(Orvane::PadButton_DPadLeft) ||
        pad->is_left_stick_pushed(Orvane::StickDirection_Left))
    {
        if (selected == DialogBox_No)
            select(DialogBox_Yes);
    }
    else if (pad->is_button_just_released(Orvane::PadButton_DPadRight) ||
             pad->is_left_stick_pushed(Orvane::StickDirection_Right))
    {
        // From No this asks for 2, which select ignores.
        select(selected + 1);
    }
    else if (pad->is_button_just_released(Orvane::PadButton_A))
    {
        play_selected_effect();
        answer(static_cast<DialogBoxButton>(selected));
    }
    else if (pad->is_button_just_released(Orvane::PadButton_B))
    {
        play_selected_effect();
        answer(DialogBox_Cancel);
    }
}
} // namespace Murkhollow
