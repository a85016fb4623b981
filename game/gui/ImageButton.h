#pragma once
#include "engine/core/Color.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"

#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// A picture button with a normal and a highlighted picture and an optional text label. The owning menu does the
// hit test and the action; the button listens to nothing. A button without a picture is a text button, hit on
// its label. Owns its label.
class ImageButton : public Orvane::Sprite
{
public:
    ImageButton(const std::string& sheet, const std::string& image, const std::string& image_over);
    ~ImageButton() override;

    void draw() override;
    bool contains(const Orvane::Vector2<float>& point) const override;
    bool contains(float x, float y) const override;

    // Switches picture; an empty name shows none. The scale survives the switch.
    virtual void set_highlighted(bool value);
    virtual void set_button_position(const Orvane::Vector2<float>& at);
    // The label lies just in front of the button.
    virtual void set_button_depth(float value);
    // The first call creates the label in that font and size; later calls keep them and change the rest.
    virtual void set_label(const std::string& text, const std::string& font_name, int font_size,
                           const Orvane::Color& label_color, float label_scale, int alignment);
    // Breaks the label into lines no wider than max_width, centred on the line it stood on (the label offset moves
    // it up by half the height it gained); nothing without a label.
    void wrap_label(float max_width);

    bool is_highlighted() const { return highlighted; }
    Orvane::Font* get_label() const { return label; }

    std::string image;
    std::string image_over;
    std::string sheet;
    bool highlighted = false;
    Orvane::Font* label = nullptr;
    Orvane::Vector2<float> label_offset;
};
} // namespace Murkhollow
