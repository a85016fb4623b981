#include "game/gui/TileSelector.h"

#include "game/world/Floor.h"

namespace Murkhollow
{
TileSelector* TileSelector::instance = nullptr;

TileSelector::TileSelector() : Orvane::Sprite(SHEET, AREA)
{
    name = "TileSelector";
    instance = this;
}

TileSelector::~TileSelector()
{
    if (instance == this)
        instance = nullptr;
}

void TileSelector::set_tile_position(int x, int y)
{
    Orvane::Vector2<int> tile_size(Floor::TILE_PIXELS, Floor::TILE_PIXELS);
    if (Floor::instance != nullptr)
        tile_size = Floor::instance->tile_size;
    position = Orvane::Vector2<float>(static_cast<float>(x * tile_size.x), static_cast<float>(y * tile_size.y));
}

void TileSelector::set_tile_position(const Orvane::Vector2<int>& tile)
{
    set_tile_position(tile.x, tile.y);
}

void TileSelector::set_mode(std::int32_t value)
{
    set_visible(true);
    color = Orvane::Color(255, 255, 255, 255);
    mode = value;
}

void TileSelector::draw()
{
    if (!is_visible())
        return;
    if (mode == 0 && !pad_mode)
        Orvane::Sprite::draw();
}
} // namespace Murkhollow
