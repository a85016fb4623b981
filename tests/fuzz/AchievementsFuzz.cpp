// stats.sav through the achievements: any bytes load without reading past the file, leave every target as shipped,
// and what loads can be counted on.
#include "FuzzSupport.h"
#include "game/play/Achievements.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    // Unlocks save; a file under /proc/self/fd cannot get a sibling, so nothing is written.
    Murkhollow::Achievements achievements(file.path());
    Murkhollow::Achievements shipped("/nonexistent/stats.sav");
    for (int32_t id = 0; id < Murkhollow::ACHIEVEMENT_COUNT; id++)
    {
        if (achievements.get_counter(id).target != shipped.get_counter(id).target)
            std::abort();
        achievements.increment(id);
        achievements.add_progress(id, INT32_MAX);
    }
    achievements.read_bytes(data, size);
    return 0;
}
