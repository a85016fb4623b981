/*
 * Tracks the last constructed record in one file-wide pointer, cleared only when that very record
 * is destroyed.
 */
#include "game/data/RunRecord.h"

namespace Murkhollow
{
namespace
{
RunRecord* newest = nullptr;
}

RunRecord::RunRecord()
{
    newest = this;
}

RunRecord::~RunRecord()
{
    if (newest == this)
        newest = nullptr;
}

RunRecord* RunRecord::current()
{
    return newest;
}

GhostData* RunRecord::take_ghost(bool)
{
    return nullptr;
}
} // namespace Murkhollow
