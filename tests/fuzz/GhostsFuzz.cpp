// "ghosts.sav" through the profile: any bytes give at most three ghosts or none, without reading past the file;
// the ghosts read are written again and read back alike.
#include "ContentWorld.h"
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    Murkhollow::Profile& profile = *FuzzSupport::content_world().profile;
    {
        std::ofstream file(profile.save_folder + "/ghosts.sav", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    profile.read_ghosts();
    const size_t count = profile.ghosts.size();
    if (count > static_cast<size_t>(Murkhollow::Profile::MAX_GHOSTS))
        std::abort();
    if (count == 0)
        return 0;
    profile.write_ghosts();
    profile.read_ghosts();
    if (profile.ghosts.size() != count)
        std::abort();
    return 0;
}
