#pragma once
#include "game/gui/GuiElement.h"

#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
// A row of the statistics tab: the statistic's name on the left, led by dots to its value, which ends at the
// row's right edge. Japanese names get no dots. Owns its two texts.
class StatsSlot : public GuiElement
{
public:
    StatsSlot();
    ~StatsSlot() override;
    StatsSlot(const StatsSlot&) = delete;
    StatsSlot& operator=(const StatsSlot&) = delete;

    // The row is as high as a "T" of the name's font.
    void set_width(float w) override;
    // Sets both texts, then fills the gap between them with dots.
    void set_text(const std::string& name_text, const std::string& value_text);
    void layout();
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void draw() override;

    // The name as given, without its dots.
    const std::string& get_name() const { return plain_name; }

    Orvane::Font* name = nullptr;
    Orvane::Font* value = nullptr;

private:
    std::string plain_name;
};
} // namespace Murkhollow
