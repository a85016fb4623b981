#pragma once

#include "engine/graphics/Gfx.h"

namespace Murkhollow
{
// The back buffer's size in pixels, 0 before the graphics device exists: the screens lay themselves out on it.
inline int back_buffer_width()
{
    return Orvane::Gfx::instance ? Orvane::Gfx::instance->get_back_buffer_width() : 0;
}

inline int back_buffer_height()
{
    return Orvane::Gfx::instance ? Orvane::Gfx::instance->get_back_buffer_height() : 0;
}
} // namespace Murkhollow
