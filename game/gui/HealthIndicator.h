#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Rectangle.h"
#include "engine/core/Sprite.h"
#include "game/gui/Progress_Struct.h"

#include <cstdint>
#include <string>

namespace Orvane
{
class Font;
}

namespace Murkhollow
{
class LiveObject;

// A vertical gauge of the main bar for one stat of a creature (the hero's hit points or mana): a background
// picture with a fill picture of the same sheet cut from the bottom, and the current number under the top edge.
// It polls the creature in its update: the number changes at once, the fill slides to the new value over
// SLIDE_MS whatever the size of the change. The hit-point gauge colours its number by how full it is.
// While the range is empty (a creature without mana, or nothing read yet) the fill is empty and the number keeps
// its colour. The creature is not owned: the gauge listens to it, forgets it when it goes, and stops listening
// when it goes first itself. Owns its fill and its text.
class HealthIndicator : public Orvane::Sprite, public Progress_Struct, public Orvane::AnimationController
{
public:
    static constexpr float SLIDE_MS = 600.0f;
    static constexpr int FILL_ALPHA = 150;

    HealthIndicator(const Orvane::Vector2<float>& at, const std::string& sheet, const std::string& background_area,
                    const std::string& fill_area, bool colour_by_percent);
    ~HealthIndicator() override;
    HealthIndicator(const HealthIndicator&) = delete;
    HealthIndicator& operator=(const HealthIndicator&) = delete;

    // stat is a StatIndex: Stat_Hp shows current_hp, Stat_Mana current_mana, any other the stat itself.
    void bind(int stat_index, LiveObject* bound);
    // The background and the fill move there, the number just below (whole pixels).
    void set_position(const Orvane::Vector2<float>& at);
    // Cuts the fill to the value.
    void on_changed() override;
    void update(float& elapsed_ms) override;
    // Nothing while hidden.
    void draw() override;
    void unlink(Orvane::Reference* other) override;

    LiveObject* get_creature() const { return creature; }
    Orvane::Sprite* get_fill() const { return fill; }
    Orvane::Font* get_value_text() const { return value_text; }
    float get_displayed_value() const { return displayed_value; }

    std::int32_t shown_max = 1;
    std::int32_t stat = 0;
    std::int32_t shown_value = 0;
    float slide_span = 0.0f; // size of the last change of the value; the slide's speed base
    bool colour_by_percent = false;

private:
    void stop_listening();
    void place_value_text();

    LiveObject* creature = nullptr;
    Orvane::Reference* creature_reference = nullptr; // the same creature, compared with what goes away
    float displayed_value = 0.0f;
    Orvane::Sprite* fill = nullptr; // owned
    Orvane::Rectangle<float> fill_source;
    Orvane::Font* value_text = nullptr; // owned
};
} // namespace Murkhollow
