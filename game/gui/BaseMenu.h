#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Callback.h"
#include "engine/core/Object2d.h"
#include "engine/core/Vector2.h"

#include <string>
#include <vector>

namespace Orvane
{
class AnimLinearMoveTo;
class GamePad;
} // namespace Orvane

namespace Murkhollow
{
class ImageButton;

enum SlideDirection : int
{
    Slide_Left = 0,
    Slide_Right = 1,
    Slide_Bottom = 2,
    Slide_Top = 3,
    Slide_Scale = 4,
};

// The base of every window of the interface. A menu draws little itself (its children live in the screen's
// scene); it supplies showing and hiding, at once or by sliding in from an edge or scaling up, an optional close
// button, dragging, the depth the menu manager gives it, close listeners, and the input hooks through which the
// menu manager hands it pointer, key and pad input. Menus never listen to the devices themselves.
// Owns its close button and its slide tween.
class BaseMenu : public Orvane::Object2d, public Orvane::AnimationController
{
public:
    using CloseCallback = cb::Callback1<void, Orvane::Object2d*>;

    explicit BaseMenu(const Orvane::Vector2<float>& menu_size);
    ~BaseMenu() override;

    void set_visible(bool value) override;
    // Only the close button, and not while sliding.
    void draw() override;
    // A hidden menu contains no point.
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;

    virtual void setup();
    virtual void set_depth(float value);
    virtual void on_mouse_move(const Orvane::Vector2<float>& delta, const Orvane::Vector2<float>& at);
    virtual void on_mouse_down(const Orvane::Vector2<float>& at);
    // A left-button release of this frame is a click.
    virtual void on_mouse_up(const Orvane::Vector2<float>& at);
    virtual void on_mouse_away();
    virtual void on_press_elsewhere();
    virtual bool on_key_input();
    virtual bool on_pad_button_pressed(Orvane::GamePad* pad);
    virtual bool holds_pad_focus(Orvane::GamePad* pad);
    virtual bool on_pad_update(Orvane::GamePad* pad);
    // With animate false the flag changes at once, even for an animated menu, and the menu stays where it is.
    virtual void show(bool value, bool animate);
    virtual void set_home_position(const Orvane::Vector2<float>& at);
    virtual void on_order_changed();
    virtual void add_close_listener(const CloseCallback& callback);
    virtual void on_screen_resize(int width, int height);
    virtual bool in_drag_area(const Orvane::Vector2<float>& at);
    // delta is the pointer's while dragging and zero after a placement or a slide: place children from position.
    virtual void on_moved(const Orvane::Vector2<float>& delta);
    // Hides, then tells every close listener, also those added by a listener meanwhile and also when hidden.
    virtual void close();

    // Once, from the subclass constructor. In game-pad mode the close button is the pad's B glyph.
    void add_close_button(const std::string& sheet, const std::string& image, const std::string& image_over,
                          const Orvane::Vector2<float>& offset);
    void on_slide_finished(Orvane::Object2d* target);

    bool is_sliding() const { return sliding; }

    Orvane::Vector2<float> menu_size;
    bool draggable = false;
    bool dragging = false;
    ImageButton* close_button = nullptr;
    Orvane::Vector2<float> close_button_offset;
    bool animated = false;
    bool sliding = false;
    Orvane::AnimLinearMoveTo* slide_tween = nullptr;
    int slide_direction = Slide_Left;
    Orvane::Vector2<float> home_position;
    float slide_time = 250.0f;
    bool has_close_button = false;
    bool fixed_depth = false;
    std::vector<CloseCallback> close_listeners;
    int order_index = 1;

private:
    void start_slide(bool showing);
    void unhighlight_close_button();
};
} // namespace Murkhollow
