#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Sprite.h"
#include "engine/core/Vector2.h"
#include "game/gui/Progress_Struct.h"

#include <cstdint>

namespace Murkhollow
{
class LiveObject;

// The thin orange strip of the main bar that grows from its left end with the experience towards the next level.
// It reads the creature at most every POLL_MS and moves only when the experience itself changes; a new threshold
// alone waits for the next change of the experience. While the range is empty the strip is. The creature is not
// owned: the strip listens to it, forgets it when it goes, and stops listening when it goes first itself.
class XPIndicator : public Orvane::Sprite, public Progress_Struct, public Orvane::AnimationController
{
public:
    static constexpr float POLL_MS = 60.0f;

    XPIndicator(const Orvane::Vector2<float>& at, const Orvane::Vector2<float>& full);
    ~XPIndicator() override;
    XPIndicator(const XPIndicator&) = delete;
    XPIndicator& operator=(const XPIndicator&) = delete;

    void bind(LiveObject* bound);
    // The width follows the fraction of full_size.x; the height stays.
    void on_changed() override;
    void update(float& elapsed_ms) override;
    void unlink(Orvane::Reference* other) override;

    LiveObject* get_creature() const { return creature; }

    std::int32_t shown_threshold = -1;
    std::int32_t shown_experience = -1;
    float poll_timer = 0.0f; // ms until the next reading
    Orvane::Vector2<float> full_size;

private:
    void stop_listening();

    LiveObject* creature = nullptr;
    Orvane::Reference* creature_reference = nullptr; // the same creature, compared with what goes away
};
} // namespace Murkhollow
