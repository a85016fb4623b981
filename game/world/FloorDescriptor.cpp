#include "game/world/FloorDescriptor.h"

#include "game/world/DungeonProp.h"

#include <algorithm>
#include <utility>

namespace Murkhollow
{
void FloorGrid::assign(int width, int height, const FloorCell& fill)
{
    columns = std::max(width, 0);
    rows = std::max(height, 0);
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), fill);
}

void FloorGrid::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == columns && height == rows)
        return;
    if (height == rows)
    {
        // Columns are contiguous: whole columns are added or cut at the end.
        cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        columns = width;
        return;
    }
    std::vector<FloorCell> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const int kept_columns = std::min(width, columns);
    const int kept_rows = std::min(height, rows);
    for (int x = 0; x < kept_columns; ++x)
        std::copy_n(cells.begin() + static_cast<std::ptrdiff_t>(x) * rows, kept_rows,
                    resized.begin() + static_cast<std::ptrdiff_t>(x) * height);
    cells = std::move(resized);
    columns = width;
    rows = height;
}

FloorDescriptor::FloorDescriptor() = default;

FloorDescriptor::~FloorDescriptor()
{
    for (DungeonProp* prop : props)
        delete prop;
    props.clear();
}

std::string FloorDescriptor::get_floor_name() const
{
    return theme_name;
}
} // namespace Murkhollow
