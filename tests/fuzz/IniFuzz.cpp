// config.ini and the .gui layouts: whatever the file holds, loading and every typed getter return safely.
#include "FuzzSupport.h"
#include "engine/core/INI_Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    Orvane::INI_Reader reader;
    // The getters must be safe whether the file was refused or not.
    (void)reader.load(file.path());
    for (const char* key : {"Global:width", "Global:fullscreen", "Global:global_game_speed", "Global:language", ":key",
                            "Main_Bar:HP_Bkg"})
    {
        reader.get_int(key, 1);
        reader.get_bool(key, false);
        reader.get_double(key, 1.0);
        reader.get_string(key, "");
        reader.get_vector2(key, {0.0f, 0.0f});
    }
    return 0;
}
