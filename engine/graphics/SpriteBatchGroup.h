#pragma once
#include "engine/core/Matrix.h"

#include <vector>

namespace Orvane
{
class Mesh;
class Shader;
struct SpriteBatchItem;

enum SpriteSortMode
{
    SpriteSortMode_Immediate = 0,      // no sorting; every draw is flushed at once
    SpriteSortMode_DepthAscending = 1, // the largest depth is drawn first
    SpriteSortMode_DepthDescending = 2,
    SpriteSortMode_Texture = 3, // items with the same texture adjacent
};

// One begin/end scope of the sprite batch: its blend and sort modes, matrices and queued items. Item records and
// the mesh are created on demand and reused for the life of the group, so a steady frame allocates nothing.
class SpriteBatchGroup
{
public:
    SpriteBatchGroup();
    virtual ~SpriteBatchGroup();
    SpriteBatchGroup(const SpriteBatchGroup&) = delete;
    SpriteBatchGroup& operator=(const SpriteBatchGroup&) = delete;

    // The next free record (grown by 10 places when all are used); the item count grows by one.
    SpriteBatchItem* new_item();
    void sort();
    // Draws queued items from the back of the list while their depth is above `threshold`; the rest stay
    // queued. `shader` is what a new mesh's material is given (not owned).
    void flush(float threshold, Shader* shader);

    int blend_mode = 0;
    std::vector<SpriteBatchItem*> items;
    int sort_mode = SpriteSortMode_DepthAscending;
    Matrix projection;
    Matrix transform;
    int item_count = 0;
    Mesh* mesh = nullptr; // owned

private:
    void create_mesh(Shader* shader);
    void draw_and_restart();
    // One helper per item kind; the blend mode is set by the run loop, and each leaves the item forgetting what
    // it drew from (mesh, emitter).
    void add_quad(const SpriteBatchItem& item);
    void add_particles(SpriteBatchItem& item);
    void add_mesh(SpriteBatchItem& item);
};
} // namespace Orvane
