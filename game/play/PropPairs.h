#pragma once

namespace Murkhollow
{
class DungeonProp;
class LittleEndianWriter;
class SaveFileReader;

// The key/value pairs of a record as the save game and "ghosts.sav" store them: a 32-bit count, then each key and
// value as a length-prefixed string, in the record's order.
void write_pairs(LittleEndianWriter& out, const DungeonProp& prop);
// Appends the pairs to the record; false (the reason kept by the reader) for a damaged list.
bool read_pairs(SaveFileReader& in, DungeonProp& prop);
} // namespace Murkhollow
