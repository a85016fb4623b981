#pragma once
#include "engine/core/AnimationController.h"
#include "game/world/GameObject.h"

#include <cstdint>
#include <string>

namespace Murkhollow
{
class LiveObject;

// A fountain that restores a share of a creature's hit points (kind 0) or mana (kind 1) once and then stays
// depleted. The full fountain plays its animation; the depleted one shows a still image. Its controller is never
// registered: the fountain changes only when it is used.
class ResourceFountain : public GameObject, public Orvane::AnimationController
{
public:
    static constexpr const char* NAME = "Fountain";
    static constexpr const char* SOUND_USE = "ingame_resource_fountain";
    static constexpr std::int32_t KIND_HP = 0;
    static constexpr std::int32_t KIND_MANA = 1;

    explicit ResourceFountain(std::int32_t kind);
    ~ResourceFountain() override = default;
    ResourceFountain(const ResourceFountain&) = delete;
    ResourceFountain& operator=(const ResourceFountain&) = delete;

    void set_images(const std::string& sheet, const std::string& depleted_image, const std::string& image);
    // Restores int(maximum x recover), capped at the maximum, and depletes the fountain. Nothing when it is
    // already depleted or the creature lacks nothing of that resource (the fountain stays full).
    void use_by(LiveObject* creature);
    void update(float& elapsed_ms) override;

    void fill_prop(DungeonProp& out) override;
    void update_from_prop(const DungeonProp& prop) override;

    std::int32_t kind;
    bool depleted = false;
    float recover = 1.0f; // fraction of the maximum that a use restores
    std::string depleted_img;
    std::string anim_sheet; // sheet of the full fountain, also its animation bank
    std::string anim_name;  // image of the full fountain, also its animation

private:
    // The depleted image, or the full fountain's animation.
    void show_state();
};
} // namespace Murkhollow
