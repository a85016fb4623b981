#pragma once
#include "engine/input/GamePadListener.h"
#include "engine/input/PadButton.h"
#include "game/gui/ImageButton.h"

namespace Murkhollow
{
// A button that shows the glyph of one game-pad button, with an optional label beside it, and flips to the
// pressed glyph while that button (or its alternate, when it has one) is held on the active pad. It triggers nothing: the owning menu reacts to the
// pad event itself. Listens to the GamePadManager from construction to destruction.
class ImageButtonGamePadButton : public ImageButton, public Orvane::GamePadListener
{
public:
    ImageButtonGamePadButton();
    ~ImageButtonGamePadButton() override;

    // Hiding (or showing) always returns to the normal glyph.
    void set_visible(bool value) override;
    // The label stands beside the glyph: a right-aligned one ends 5 px left of it, any other starts 5 px right.
    void set_button_position(const Orvane::Vector2<float>& at) override;

    // Shows the glyph of `button` on the pad in use and starts reacting to it. With ignore_dialog_depth set the
    // button flips whatever dialog lies in front.
    void bind_button(int button, bool ignore_dialog_depth);
    // A second pad button that stands for the same thing (a trigger beside its shoulder button): the pressed glyph
    // shows while either is held. Binding another button keeps the alternate; -1 removes it.
    void set_alternate_button(int button);

    void on_button_pressed(Orvane::GamePad* pad) override;
    void on_button_released(Orvane::GamePad* pad) override;

    int bound_button = Orvane::PadButton_A;
    int alternate_button = -1;
    bool alternate_enabled = false;
    bool active = false;
    bool ignore_dialog_depth = false;

private:
    // Whether an event of this pad may change the glyph at all.
    bool accepts(Orvane::GamePad* pad) const;
    bool changed(Orvane::GamePad* pad) const;
    bool held(Orvane::GamePad* pad) const;
};
} // namespace Murkhollow
