#pragma once
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/gui/Progress_Struct.h"

#include <string>

namespace Murkhollow
{
// A horizontal bar with a knob, for the option menus' volumes and strengths. It listens to nothing: the owning
// menu forwards pointer presses, moves and releases, places it through its sprite part, sets the range and value
// (then calls on_changed) and reads `dragging` and `value` back after a move. The knob travels over 95 % of the
// bar, from 3 pixels past the bar's position, on whole pixels. Owns its knob.
class SliderBar : public Progress_Struct, public Orvane::Sprite
{
public:
    SliderBar(const std::string& sheet, const std::string& bar_image, const std::string& knob_image);
    ~SliderBar() override;
    SliderBar(const SliderBar&) = delete;
    SliderBar& operator=(const SliderBar&) = delete;

    // Places the knob for the current value.
    void on_changed() override;
    // A press on the knob, or up to twice its width right of it or half its height below it, starts a drag.
    virtual void begin_drag(const Orvane::Vector2<float>& point);
    virtual void end_drag(const Orvane::Vector2<float>& point);
    // While dragging, the value follows the pointer, kept within the range. A bar without a width (its picture
    // is missing) keeps its value: there is no length to measure the pointer against.
    virtual void drag_to(const Orvane::Vector2<float>& point);
    void draw() override;

    Orvane::Sprite* get_knob() const { return knob; }

    bool dragging = false;

private:
    Orvane::Sprite* knob = nullptr; // owned
};
} // namespace Murkhollow
