// statistics.sav through the statistics store: any bytes load without reading past the file, and what loads can
// be read and added to.
#include "FuzzSupport.h"
#include "game/data/GameStatistics.h"
#include "game/play/LeaderboardsAPI_File.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    // The store saves when it goes; a file under /proc/self/fd cannot get a sibling, so nothing is written.
    Murkhollow::LeaderboardsAPI_File store(file.path());
    const int32_t add = 1000;
    const float add_float = 1e9f;
    for (int id = 0; id < Murkhollow::STATISTIC_COUNT; id++)
    {
        std::string key = Murkhollow::GameStatistics::key_of(id);
        int32_t value = 0;
        store.get_stat_int(key, &value);
        store.add_stat_int(key, &add);
        store.add_stat_float(key, &add_float);
    }
    return 0;
}
