#pragma once
// Shared by the tile-art content tests: the committed content folder, its sheets and banks by name, and the
// rectangles of a sheet file read straight from its XML, so the checks do not depend on the reader they test.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace TileArt
{
inline std::string content_root()
{
    return std::string(MKH_SOURCE_DIR) + "/GameResources";
}

// The folders the game registers for each type, in its search order.
inline const std::vector<std::string>& sheet_folders()
{
    static const std::vector<std::string> folders = {"dungeon", "entities", "items", "equipment",
                                                     "effects", "gui",      "gui/controllers", "intro"};
    return folders;
}

inline const std::vector<std::string>& bank_folders()
{
    static const std::vector<std::string> folders = {"entities", "effects", "dungeon", "gui", "gui/controllers",
                                                     "intro"};
    return folders;
}

// Names (file names without extension) of the files of one extension in the given folders, folder by folder.
inline std::vector<std::string> names_with_extension(const std::vector<std::string>& folders,
                                                     const std::string& extension)
{
    std::vector<std::string> names;
    for (const std::string& folder : folders)
    {
        const std::filesystem::path path = content_root() + "/" + folder;
        if (!std::filesystem::is_directory(path))
            continue;
        std::vector<std::string> here;
        for (const auto& entry : std::filesystem::directory_iterator(path))
        {
            if (entry.is_regular_file() && entry.path().extension() == extension)
                here.push_back(entry.path().stem().string());
        }
        std::sort(here.begin(), here.end());
        names.insert(names.end(), here.begin(), here.end());
    }
    return names;
}

// Width and height from a PNG's header; false when the file is not a PNG.
inline bool png_size(const std::string& path, uint32_t& width, uint32_t& height)
{
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header))
        return false;
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header))
        return false;
    auto be32 = [&](int at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

// The texture file a sheet area names, found as the game finds it: the root, then the texture folders.
inline std::string texture_path(const std::string& texture_name)
{
    std::vector<std::string> places = {""};
    for (const std::string& folder : sheet_folders())
        places.push_back(folder + "/");
    places.push_back("fonts/");
    for (const std::string& place : places)
    {
        for (const char* extension : {".png", ".jpg"})
        {
            const std::string path = content_root() + "/" + place + texture_name + extension;
            if (std::filesystem::exists(path))
                return path;
        }
    }
    return "";
}
} // namespace TileArt
