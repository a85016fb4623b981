#include "game/rules/LiveObject.h"

#include "engine/core/Sprite.h"
#include "game/rules/Equipment.h"

namespace Murkhollow
{
LiveObject::LiveObject(CreatureKind kind_value) : kind(kind_value)
{
    shadow = new Orvane::Sprite("shadow", "shadow");
    shadow->color.a = SHADOW_ALPHA;
    shadow->depth = SHADOW_DEPTH;
}

LiveObject::~LiveObject()
{
    delete equipment;
    equipment = nullptr;
    Orvane::Sprite* owned = shadow;
    shadow = nullptr;
    owned->release();
}

Orvane::Vector2<float> LiveObject::get_display_position() const
{
    return position + sprite_offset;
}
} // namespace Murkhollow
