#pragma once
#include "engine/core/Color.h"
#include "game/gui/GuiElement.h"
#include "game/play/Achievements.h"

#include <string>

namespace Orvane
{
class Font;
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
class GenericProgress_Bar;

// A row of the feats tab: the achievement's picture, its name, and for a locked achievement that counts towards a
// target above 1 a progress bar with the counts "(current/target)". An achievement whose target is 0 can never be
// reached and shows as locked. Owns its four parts.
class AchievementStatSlot : public GuiElement
{
public:
    static const Orvane::Color LOCKED_NAME_COLOUR;

    AchievementStatSlot();
    ~AchievementStatSlot() override;
    AchievementStatSlot(const AchievementStatSlot&) = delete;
    AchievementStatSlot& operator=(const AchievementStatSlot&) = delete;

    // The achievement's counter from Achievements::instance (zeroes without one).
    void set_achievement(int id, const std::string& achievement_name);
    // The same with the counter given.
    void set_achievement(int id, const std::string& achievement_name, const Achievements::Counter& counter);
    void layout();
    void on_moved(const Orvane::Vector2<float>& delta) override;
    void draw() override;
    // Depth of the parts, the bar's fill a little nearer.
    void set_parts_depth(float value);

    bool is_unlocked() const { return unlocked; }

    Orvane::Sprite* icon = nullptr;
    Orvane::Font* name = nullptr;
    Orvane::Font* progress_text = nullptr;
    GenericProgress_Bar* progress_bar = nullptr;

private:
    bool unlocked = false;
};
} // namespace Murkhollow
