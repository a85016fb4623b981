// Save games through the profile: the slot scan reads any header safely, and any bytes either load or are refused
// without reading past the file; what loads saves again and loads back.
#include "ContentWorld.h"
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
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
