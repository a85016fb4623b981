// The engine's XML content files: whatever a sprite sheet, animation bank or sound bank file holds, reading it (and,
// for a sheet, looking its areas up) stays safe. Textures and sounds are not loaded here: no GL, no sound device.
#include "FuzzSupport.h"
#include "engine/graphics/SpriteAnimBank.h"
#include "engine/graphics/SpriteSheet.h"
#include "engine/sound/SoundBank.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);

    std::unique_ptr<Orvane::SpriteSheet> sheet(Orvane::load_sprite_sheet(file.path()));
    if (sheet != nullptr)
    {
        sheet->find_area("area0");
        sheet->find_area_index("floor_0");
    }
    std::unique_ptr<Orvane::SpriteAnimBank> bank(Orvane::load_anim_bank(file.path()));
    if (bank != nullptr)
        bank->find("idle");

    Orvane::SoundBank sounds;
    Orvane::load_sound_bank(&sounds, file.path(), "/nonexistent-sound-folder");
    sounds.find_sound("door_open");
    return 0;
}
