#pragma once
// A room of 5 x 3 open tiles on the creatures' floor of `Creatures` (a CreatureArtFixture with a run the rules find:
// the model's stand-in, or the game screen of the interface's tests).
#include "game/rules/LiveObject.h"
#include "game/world/GameObject.h"
#include "game/world/Tile.h"

#include <vector>

template <class Creatures>
class CreatureRoomFixture : public Creatures
{
protected:
    CreatureRoomFixture()
    {
        this->build({"#######", //
                     "#.....#", //
                     "#.....#", //
                     "#.....#", //
                     "#######"});
    }

    // The creature leaves the floor's lists, and its remains go, so that the floor's teardown finds nothing of it.
    void leave_floor(Murkhollow::LiveObject& creature)
    {
        this->floor->unlink(&creature);
        creature.remove_listener(this->floor.get());
        this->floor->remove_listener(&creature);
        Murkhollow::Tile* below = this->tile(creature.get_tile_position());
        std::vector<Murkhollow::GameObject*> stacked = below->objects;
        below->objects.clear();
        for (Murkhollow::GameObject* object : stacked)
            object->release();
    }
};
