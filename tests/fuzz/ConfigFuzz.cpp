// config.ini through the settings reader: whatever the file holds, reading it is safe and every setting ends up
// within its range (a NaN or an oversized number included), and the language stays a plain name.
#include "FuzzSupport.h"
#include "game/data/ConfigManager.h"

#include <cmath>
#include <cstdlib>

namespace
{
bool within(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    Murkhollow::ConfigManager config;
    if (!config.read_config(file.path()))
        return 0;
    bool sane = config.resolution.x >= 800 && config.resolution.y >= 600 && config.minimap >= 128 &&
                within(config.fx_vol, 0.0f, 1.0f) && within(config.music_vol, 0.0f, 1.0f) &&
                within(config.global_game_speed, 1.0f, 2.0f) && within(config.sticky_minimap_zoom, 1.0f, 2.0f) &&
                within(config.viewport_scaling, 0.9f, 1.0f) && within(config.gp_strenght, 0.1f, 1.0f) &&
                within(config.game_scale, 1.0f, 4.0f) && config.gamepad_bindings.size() == 8 &&
                !config.language.empty() && config.language.size() <= 32 &&
                config.language.find_first_of("./\\") == std::string::npos;
    if (!sane)
        std::abort();
    for (int button = -1; button <= 16; button++)
        config.gamepad_action_for_button(button);
    return 0;
}
