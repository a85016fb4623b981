#pragma once
#include "game/gui/DialogBalloon.h"

namespace Murkhollow
{
class ImageButtonGamePadButton;

// The game-pad interaction hint: a pad-button glyph with a word beside it ("OPEN", "USE") over the object in
// front of the hero, or the glyph alone. Showing waits SHOW_DELAY_MS, so a hint that the hero walks past at
// once never flickers onto the screen. It has no lifetime.
class DialogBalloonAction : public DialogBalloon
{
public:
    static constexpr float SHOW_DELAY_MS = 250.0f;

    DialogBalloonAction();
    ~DialogBalloonAction() override;

    virtual void show_action(int button, const std::string& words, Orvane::Object2d* target, float& scale,
                             bool glyph_only);
    // True only schedules the show; false hides at once and cancels a pending show.
    void set_visible(bool value) override;
    void update(float& elapsed_ms) override;
    void draw() override;

    ImageButtonGamePadButton* get_glyph() const { return glyph; }
    bool is_showing_soon() const { return showing_soon; }
    bool is_glyph_only() const { return glyph_only; }

private:
    ImageButtonGamePadButton* glyph = nullptr; // owned
    bool showing_soon = false;
    float show_delay = 0.0f;
    bool glyph_only = false;
};
} // namespace Murkhollow
