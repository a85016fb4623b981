// Save-slot previews: whatever the .thumb file holds (any length), the load dialog reads exactly one picture of
// RGBA bytes, white where the file is short, and never more.
#include "FuzzSupport.h"
#include "game/screens/LoadGameDialog.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    std::vector<uint8_t> pixels;
    if (!Murkhollow::LoadGameDialog::read_thumbnail_pixels(file.path(), pixels))
        return 0;
    if (pixels.size() != static_cast<size_t>(Murkhollow::LoadGameDialog::THUMB_BYTES))
        std::abort();
    for (size_t i = size; i < pixels.size(); ++i)
        if (pixels[i] != 0xFF)
            std::abort();
    return 0;
}
