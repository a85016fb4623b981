/*
 * Steers the view towards the hero: an update counts a delay down and, once it has run out,
 * compares the hero's tile with the last target and starts a glide when they differ.
 */
#include "game/data/GameCamera.h"
#include "game/rules/Hero.h"
#include "game/rules/Run.h"
#include "game/world/Floor.h"

#include <cmath>

namespace Murkhollow
{
GameCamera::GameCamera()
{
    name = "GameCamera";
    set_enabled(true);
}

void GameCamera::update(float& elapsed_ms)
{
    if (retarget_delay > 0.0f)
        retarget_delay -= elapsed_ms;
    if (retarget_delay <= 0.0f)
    {
        const Hero* hero = Run::current_hero();
        const Floor* floor = Floor::instance;
        if (hero != nullptr && floor != nullptr)
        {
            const Orvane::Vector2<int> tile = hero->get_tile_position();
            if (tile != last_tile)
            {
                move_to(floor->tile_to_pixel_center(tile.x, tile.y), move_time);
                last_tile = tile;
                retarget_delay = RETARGET_MS;
            }
        }
    }
    // Done on every update, even without a hero or floor: 10.2 becomes 11, -10.2 becomes -10.
    position.x = std::ceil(position.x);
    position.y = std::ceil(position.y);
}
} // namespace Murkhollow
