// Image files: whatever the bytes, the decoding step of the image loader (format by first bytes, size from the
// header, then the pixels) refuses or decodes safely. JPEG data is passed on to stb_image, whose own faults on
// some corrupt JPEG files lie beyond what the loader can check.
#include "FuzzSupport.h"
#include "engine/core/OperativeSystem_Linux.h"
#include "engine/graphics/ovImage.h"

#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    std::string reason;
    std::unique_ptr<Orvane::ovImage> image(Orvane::decode_image(data, size, Orvane::MAX_IMAGE_SIDE, reason));
    return 0;
}
