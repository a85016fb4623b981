#pragma once
#include "game/world/FloorDescriptor.h"

#include <cstddef>
#include <cstdint>

namespace Murkhollow
{
// A stored floor's cells as the save file holds them: row after row, SAVED_CELL_BYTES a cell (its tile's letter,
// its three flags as the characters '0' and '1', the low byte of its room), from the grid's columns.
constexpr size_t SAVED_CELL_BYTES = 5;

// Writes the grid's cells into `block`, which takes width * height * SAVED_CELL_BYTES bytes: copied from what an
// earlier call wrote for the same cells (FloorGrid::cells_stamp), else encoded (encode_saved_cells) and kept, one
// block a grid. The floors nobody played on since the last save are most of a save's cells. At most
// KEPT_CELL_BYTES are kept, the blocks used least lately given back first. One thread.
void write_saved_cells(const FloorGrid& grid, uint8_t* block);
constexpr size_t KEPT_CELL_BYTES = 4 * 1024 * 1024;

// Writes the width x height cells of `grid` (column after column, as FloorGrid holds them) into `block`, which takes
// width * height * SAVED_CELL_BYTES bytes, with the widest registers the processor has.
void encode_saved_cells(const FloorCell* grid, int width, int height, uint8_t* block);
// The same, a cell at a time, as on a processor without them.
void encode_saved_cells_plain(const FloorCell* grid, int width, int height, uint8_t* block);

// Reads a block of width x height saved cells into `grid`, which already has that size and whose cells may hold no
// values yet: every byte of every cell is written (the type by its letter, no decoration, the room's byte as a
// signed number, each flag 1 where the file has '1'). Nothing past the block is read.
void decode_saved_cells(const uint8_t* block, int width, int height, FloorGrid& grid);
// The same without the widest registers.
void decode_saved_cells_plain(const uint8_t* block, int width, int height, FloorGrid& grid);

// Whether encode_saved_cells and decode_saved_cells may use the widest registers where the processor has them (they
// may until told otherwise). Turned off, every save and load takes the plain way, as on a processor without them:
// tests and the save's fuzzing reach that way on any machine. One thread, between saves and loads.
void allow_wide_cell_registers(bool allowed);
} // namespace Murkhollow
