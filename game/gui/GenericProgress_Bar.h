#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "game/gui/Progress_Struct.h"

#include <string>

namespace Murkhollow
{
// A background picture with a foreground picture of the same sheet cut to the fraction from the left: the fill is
// cropped, not squeezed.
class GenericProgress_Bar : public Orvane::Sprite, public Progress_Struct, public Orvane::AnimationController
{
public:
    GenericProgress_Bar(const Orvane::Vector2<float>& bar_size, const std::string& sheet_name,
                        const std::string& background_image, const std::string& foreground_image);
    ~GenericProgress_Bar() override;
    GenericProgress_Bar(const GenericProgress_Bar&) = delete;
    GenericProgress_Bar& operator=(const GenericProgress_Bar&) = delete;

    void on_changed() override;
    void draw() override;
    void update(float& elapsed_ms) override;

    Orvane::Sprite* get_foreground() const { return foreground; }
    Orvane::Rectangle<float> get_full_source() const { return full_source; }

protected:
    Orvane::Sprite* foreground = nullptr; // owned
    Orvane::Rectangle<float> full_source;
};
} // namespace Murkhollow
