#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Object2d.h"

#include <string>
#include <vector>

namespace Orvane
{
class Sprite;
} // namespace Orvane

namespace Murkhollow
{
// The eyes of the main menu's crowd of monsters: 53 pairs, each its own sprite ("eyes_0" to "eyes_52" of a sheet)
// whose sheet pivot places it over one monster, so all are drawn at this object's one position. Each pair shows and
// hides on a timer of its own, 5 to 10 seconds at a time; all hide at the first update, so the crowd starts dark and
// wakes up pair by pair. Owns its sprites.
class Monster_Eyes : public Orvane::Object2d, public Orvane::AnimationController
{
public:
    static constexpr int EYE_COUNT = 53;
    static constexpr float MIN_TOGGLE_MS = 5000.0f;
    static constexpr float MAX_TOGGLE_MS = 10000.0f;

    struct Eye
    {
        Orvane::Sprite* sprite = nullptr;
        float timer_ms = 0.0f;
    };

    Monster_Eyes(float eye_scale, const std::string& sheet_name, float eye_depth);
    ~Monster_Eyes() override;
    Monster_Eyes(const Monster_Eyes&) = delete;
    Monster_Eyes& operator=(const Monster_Eyes&) = delete;

    void update(float& elapsed_ms) override;
    void draw() override;

    const std::vector<Eye>& get_eyes() const { return eyes; }

private:
    std::vector<Eye> eyes;
};
} // namespace Murkhollow
