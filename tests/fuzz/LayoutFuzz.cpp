// The .gui layout files through the layout cache, read the way menus read them: positions, numbers and flags.
#include "FuzzSupport.h"
#include "engine/core/INI_Reader.h"
#include "game/data/GlobalIniReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    Murkhollow::GlobalIniReader cache;
    Orvane::INI_Reader* reader = Murkhollow::GlobalIniReader::get(file.path());
    for (const char* key : {"GlobalGui:MiniMapSize", "Main_Bar:HP_Bkg", "StoreMenu_Gamepad:Mini_Char_Pos", ":key"})
    {
        reader->get_vector2(key, {0.0f, 0.0f});
        reader->get_int(key, 0);
        reader->get_double(key, 1.0);
        reader->get_bool(key, false);
        reader->get_string(key);
    }
    // A second request is answered from the cache.
    if (Murkhollow::GlobalIniReader::get(file.path()) != reader)
        __builtin_trap();
    return 0;
}
