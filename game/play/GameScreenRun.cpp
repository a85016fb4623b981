#include "game/gui/TileSelector.h"
#include "game/play/GameScreen.h"

// The release of the run's pieces that others may still point at.

namespace Murkhollow
{
void GameScreen::release_tile_selector()
{
    if (tile_selector == nullptr)
        return;
    TileSelector* owned = tile_selector;
    tile_selector = nullptr;
    owned->release();
}

void GameScreen::release_indications()
{
    if (indications == nullptr)
        return;
    CharacterIndications* owned = indications;
    indications = nullptr;
    owned->release();
}
} // namespace Murkhollow
