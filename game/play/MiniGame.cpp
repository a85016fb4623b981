/*
 * Darkens the screen behind a mini game with a white texture tinted in translucent black and sized
 * to the back buffer.
 */
#include "game/play/MiniGame.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/Gfx.h"

namespace Murkhollow
{
namespace
{
const Orvane::Color VEIL(0, 0, 0, 190);
} // namespace

MiniGame::MiniGame()
{
    if (Orvane::ResourceManager::instance != nullptr)
        set_texture(Orvane::ResourceManager::instance->get_white_texture());
    name = "MiniGame";
    color = VEIL;
    origin = Orvane::Vector2<float>(0.0f, 0.0f);
}

void MiniGame::update(float&)
{
}

void MiniGame::set_active(bool value)
{
    active = value;
    // The size is taken anew on each call, also when deactivating; without a Gfx the old size
    // stays.
    if (const Orvane::Gfx* gfx = Orvane::Gfx::instance)
        set_size(static_cast<float>(gfx->get_back_buffer_width()), static_cast<float>(gfx->get_back_buffer_height()));
}
} // namespace Murkhollow
