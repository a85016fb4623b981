// Font descriptions: whatever the description holds, reading it, rasterising its face's ranges and building an
// image font stay safe and bounded (a range as wide as Unicode, ranges repeated, sizes and rectangles of any value).
#include "FuzzSupport.h"
#include "engine/graphics/SpriteFont.h"
#include "engine/graphics/ovImage.h"

#include <tinyxml2.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
// The shipped faces: in the working folder, as the game finds its resources, else from this file's place in the
// source tree (fuzz.sh runs in build-fuzz/).
std::string fonts_folder()
{
    if (std::filesystem::is_directory("GameResources/fonts"))
        return "GameResources/fonts";
    const std::string file = __FILE__;
    const size_t tests = file.rfind("/tests/fuzz/");
    return (tests == std::string::npos ? std::string(".") : file.substr(0, tests)) + "/GameResources/fonts";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::start_platform();
    FuzzSupport::MemoryFile file(data, size);
    // The whole loader, as the resource manager calls it; without a device it stops before making a texture.
    delete Orvane::load_sprite_font(file.path(), "fuzz", 12);

    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS)
        return 0;
    if (const tinyxml2::XMLElement* freetype = document.FirstChildElement("freetype"))
    {
        Orvane::FontRaster raster;
        Orvane::rasterize_freetype_font(freetype, 12, fonts_folder(), raster);
    }
    if (const tinyxml2::XMLElement* image_font = document.FirstChildElement("spritefont"))
    {
        std::unique_ptr<Orvane::SpriteFont> font(Orvane::load_image_font(image_font));
        if (font != nullptr)
            font->measure("Murkhollow \xC3\xA9\xE2\x82\xAC\n\xFF\xFE");
    }
    return 0;
}
