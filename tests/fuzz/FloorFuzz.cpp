// A stored floor as a damaged save could hand it over (cells of any type and frame, a grid shorter than its size,
// records anywhere with any keys) through the live floor: it builds, answers sight questions, stores itself and
// builds again from what it stored, without reading outside the grid.
#include "FuzzSupport.h"
#include "engine/core/ResourceManager.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/graphics/SpriteSheetArea.h"
#include "game/data/Database.h"
#include "game/data/FloorTheme.h"
#include "game/world/Dungeon.h"
#include "game/world/DungeonProp.h"
#include "game/world/Floor.h"
#include "game/world/FloorDescriptor.h"

#include <string>

namespace
{
using namespace Murkhollow;

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool more() const { return at < size; }
    int byte() { return at < size ? data[at++] : 0; }
    int signed_byte() { return static_cast<int8_t>(byte()); }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

const char* const KEYS[] = {"open", "locked", "puzzle", "puzzle_count", "key0", "key1", "key_item_count", "keyitem0",
                            "door_img", "door_open", "amount"};
const char* const VALUES[] = {"0", "1", "2", "-1", "3", "2147483647", "key:1", "x", ""};

void start_content()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    FuzzSupport::start_platform();
    static Orvane::ResourceManager resources;
    for (const char* sheet_name : {"tiles_fuzz", "liquid_water", "liquid_lava"})
    {
        auto* sheet = new Orvane::SpriteSheet(sheet_name);
        for (const char* area_name : {"floor_0", "floor_1", "top_empty", "top_single", "wall_side_1", "top_top_1",
                                      "stairs_down", "stairs_up", "door", "door_open", "single_cross"})
        {
            auto* area = new Orvane::SpriteSheetArea();
            area->name = area_name;
            area->texture_name = "none";
            area->source = Orvane::Rectangle<float>(0.0f, 0.0f, 24.0f, 24.0f);
            sheet->add_area(area);
        }
        resources.add_resource(Orvane::ResourceType_SpriteSheet, sheet);
    }
    static Database database(Database::EMPTY);
    auto* theme = new FloorTheme();
    theme->name = "fuzz";
    theme->sheet = "tiles_fuzz";
    theme->n_floor_tiles = 2;
    theme->floor_tiles_prob = {0.5f};
    database.floor_themes.push_back(theme);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    start_content();
    Reader in(data, size);
    auto* stored = new FloorDescriptor();
    const int width = in.byte() % 24;
    const int height = in.byte() % 24;
    const int flags = in.byte();
    stored->size = Orvane::Vector2<int>(width, height);
    stored->decorated = (flags & 1) != 0;
    stored->theme_name = (flags & 2) != 0 ? "fuzz" : "unknown";
    // A damaged save may hold fewer columns, or shorter ones, than its size says.
    const int columns = (flags & 4) != 0 ? width / 2 : width;
    stored->grid.assign(columns, std::vector<FloorCell>((flags & 8) != 0 ? height / 2 : height));
    for (auto& column : stored->grid)
    {
        for (FloorCell& cell : column)
        {
            cell.type = static_cast<TileType>(in.byte() % 13);
            cell.frame = in.signed_byte();
            cell.room = in.signed_byte() % 4;
            cell.explored = static_cast<uint8_t>(in.byte() & 1);
        }
    }
    while (in.more() && stored->props.size() < 64)
    {
        auto* record = new DungeonProp(static_cast<ObjectType>(in.byte() % 15), "thing");
        record->tile = Orvane::Vector2<int>(in.signed_byte(), in.signed_byte());
        const int pairs = in.byte() % 4;
        for (int i = 0; i < pairs; ++i)
            record->add(KEYS[in.byte() % std::size(KEYS)], VALUES[in.byte() % std::size(VALUES)]);
        stored->props.push_back(record);
    }

    Dungeon dungeon;
    dungeon.floors.push_back(stored);
    {
        Floor floor;
        floor.load(0);
        const Orvane::Vector2<int> centre(width / 2, height / 2);
        if (width > 0 && height > 0)
        {
            floor.explore_around(centre);
            floor.update_visibility(centre, 6);
        }
        floor.store_to_descriptor(stored);
        floor.load(0);
    }
    return 0;
}
