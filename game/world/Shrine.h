#pragma once
#include "engine/core/AnimationController.h"
#include "engine/core/Vector2.h"
#include "game/world/GameObject.h"

#include <string>

namespace Murkhollow
{
// A one-use floor object: the first creature that steps onto it receives one of two status effects at random, and
// the shrine then shows its disabled picture for good. Its controller is never registered: the shrine changes only
// when it is used.
class Shrine : public GameObject, public Orvane::AnimationController
{
public:
    static constexpr const char* EFFECT_BLESSING = "shrine_blessing";
    static constexpr const char* EFFECT_LUCK = "shrine_luck";
    static constexpr const char* SOUND_ACTIVATE = "ingame_shrine_activate";
    static constexpr const char* DISABLED_SUFFIX = "_disabled";

    Shrine(const Orvane::Vector2<float>& at, const std::string& sheet, const std::string& image);
    ~Shrine() override = default;
    Shrine(const Shrine&) = delete;
    Shrine& operator=(const Shrine&) = delete;

    // Nothing once disabled. An effect the content lacks is logged and leaves the shrine usable, so that a
    // broken content file costs the player nothing.
    void activate(GameObject* user);
    void update(float& elapsed_ms) override;

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    bool disabled = false;

private:
    void show_disabled();
};
} // namespace Murkhollow
