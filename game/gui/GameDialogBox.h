#pragma once
#include "engine/core/Callback.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "engine/input/GamePadListener.h"
#include "engine/input/KeyboardListener.h"
#include "engine/input/MouseListener.h"

#include <string>

namespace Orvane
{
class Camera2d;
class Font;
} // namespace Orvane

namespace Murkhollow
{
enum DialogBoxButton : int
{
    DialogBox_Yes = 0,    // the first answer
    DialogBox_No = 1,     // the second answer
    DialogBox_Cancel = 2, // dismissed with Escape or pad B
};

// The one modal question box of the program: a framed message with two answers and a selection marker, answered
// with the mouse, the keyboard or the active pad and reported through a callback. Unlike menus it listens to the
// devices itself, but only while shown. Made on first use by get_instance; whoever shows it draws it. Owns its
// marker and its three texts.
class GameDialogBox : public Orvane::Sprite,
                      public Orvane::MouseListener,
                      public Orvane::KeyboardListener,
                      public Orvane::GamePadListener
{
public:
    using AnswerCallback = cb::Callback1<void, DialogBoxButton>;

    static GameDialogBox* instance;
    static GameDialogBox* get_instance();
    // Releases the box (closing it first) and clears the pointer, so the next use builds it anew with the fonts of
    // the current language. Safe while the box is shown and from inside its own answer callback.
    static void release_instance();

    GameDialogBox();
    // A box that goes while shown leaves the devices first, so they never call a deleted listener.
    ~GameDialogBox() override;

    // Frame, message, marker, then the two answers; remembers the camera for pointer hit tests.
    void draw() override;
    // Forgets the remembered camera when it goes.
    void unlink(Orvane::Reference* other) override;

    // Shows the question (or replaces the one shown); the selection starts on the second answer.
    virtual void show(const Orvane::Vector2<float>& at, float box_depth, const std::string& message_text,
                      const AnswerCallback& callback);
    virtual void set_position(const Orvane::Vector2<float>& at);
    // Hides and stops listening, without answering.
    virtual void close();

    // Closes, then tells the callback (a copy of it, so the callback may show the next question).
    void answer(DialogBoxButton button);
    void select(int index);

    void on_mouse_moved() override;
    void on_mouse_released() override;
    void on_key_down() override;
    void on_button_pressed(Orvane::GamePad* pad) override;

    int get_selected() const { return selected; }
    Orvane::Sprite* get_marker() const { return marker; }
    Orvane::Font* get_yes_label() const { return yes_label; }
    Orvane::Font* get_no_label() const { return no_label; }
    Orvane::Font* get_message() const { return message; }

protected:
    // The pointer in the box's space; 0 or 1 for the answer under it, -1 for none. Moves the marker while testing.
    int hit_answer(Orvane::Vector2<float>* tested_point = nullptr);
    Orvane::Vector2<float> pointer_in_box_space();
    Orvane::Font* label_of(int index) const;

    Orvane::Sprite* marker = nullptr;
    Orvane::Font* yes_label = nullptr;
    Orvane::Font* no_label = nullptr;
    Orvane::Font* message = nullptr;
    AnswerCallback stored_callback;
    bool has_callback = false;
    int selected = DialogBox_No;
    Orvane::Camera2d* camera = nullptr;
    bool listening = false;

private:
    void remember_camera(Orvane::Camera2d* value);
    void start_listening();
    void stop_listening();
    static void free_retired();

    class HandlerScope;
    int handling = 0; // depth of input handlers running on this box
    static GameDialogBox* retired; // released from inside its own handler; freed on the next safe occasion
};
} // namespace Murkhollow
