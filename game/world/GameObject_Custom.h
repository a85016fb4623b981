#pragma once
#include "game/world/GameObject.h"

namespace Murkhollow
{
// Keys a custom object adds to its record after the GameObject part.
namespace CustomPropKeys
{
constexpr const char* SHEET = "sheet";
constexpr const char* IMAGE = "image";
constexpr const char* LABEL = "label";
constexpr const char* CAN_BE_WALKED = "can_be_walked";
constexpr const char* IS_INTERACTIVE = "is_interactive";
constexpr const char* CAST_SHADOW = "cast_shadow";
constexpr const char* Z_ON_GROUND = "z_on_ground";
constexpr const char* SX = "sx";
constexpr const char* SY = "sy";
} // namespace CustomPropKeys

// A decoration or object whose every property (sheet, image, label, flags, footprint) comes from its record; the
// floor build makes it and lets update_from_prop set it up.
class GameObject_Custom : public GameObject
{
public:
    GameObject_Custom();
    ~GameObject_Custom() override = default;
    GameObject_Custom(const GameObject_Custom&) = delete;
    GameObject_Custom& operator=(const GameObject_Custom&) = delete;

    void fill_prop(DungeonProp& out) override;
    // A record without a sheet or an image leaves the object without one and logs an error.
    void update_from_prop(const DungeonProp& prop) override;
};
} // namespace Murkhollow
