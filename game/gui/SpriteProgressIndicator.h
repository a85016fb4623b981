#pragma once
#include "engine/core/Sprite.h"
#include "game/gui/Progress_Struct.h"

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// An icon darkened from the top in proportion to the value (cooldown and duration rings), with an optional count.
// The owner gives the icon its picture and place, sets the range and value, then calls on_changed.
class SpriteProgressIndicator : public Orvane::Sprite, public Progress_Struct
{
public:
    SpriteProgressIndicator();
    ~SpriteProgressIndicator() override;
    SpriteProgressIndicator(const SpriteProgressIndicator&) = delete;
    SpriteProgressIndicator& operator=(const SpriteProgressIndicator&) = delete;

    void on_changed() override;
    void draw() override;
    // The icon at its own position, fitted inside `box` with its aspect ratio kept; an icon without a width or a
    // height is drawn at its own size, since its aspect ratio is unknown.
    void draw_at(const Orvane::Vector2<float>& box) override;

    Orvane::Sprite* get_overlay() const { return overlay; }
    Orvane::Font* get_count() const { return count; }

    Orvane::Vector2<float> overlay_size = Orvane::Vector2<float>(42.0f, 42.0f);
    bool remaining_count = false; // the count shows max - value; the overlay is drawn at 0 while max is not 0
    bool full_overlay = false;    // the overlay covers the whole icon whenever the fraction is not 0
    bool show_count = false;

private:
    bool shows_progress() const;
    void draw_progress();

    Orvane::Sprite* overlay = nullptr; // owned
    Orvane::Font* count = nullptr;     // owned
};
} // namespace Murkhollow
