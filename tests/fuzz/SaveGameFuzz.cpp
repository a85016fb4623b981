// Save games through the profile: the slot scan reads any header safely, and any bytes either load or are refused
// without reading past the file; what loads saves again and loads back.
//
// MKH_PLAIN_CELLS=1 in the environment makes every load and save of the run take the cells' plain way, the one a
// processor without AVX2 takes, which a run on a machine with it never reaches otherwise.
#include "ContentWorld.h"
#include "FuzzSupport.h"
#include "game/play/SavedCells.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    static const bool plain_cells = []
    {
        const char* value = std::getenv("MKH_PLAIN_CELLS");
        const bool plain = value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
        Murkhollow::allow_wide_cell_registers(!plain);
        return plain;
    }();
    (void)plain_cells;
    Murkhollow::Profile& profile = *FuzzSupport::content_world().profile;
    const std::string path = profile.save_folder + "/fuzzed.save";
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    profile.scan_save_slots();
    if (profile.load_game(path))
    {
        if (!profile.save_game() || !profile.load_game(path))
            std::abort();
    }
    profile.dead = false;
    return 0;
}
