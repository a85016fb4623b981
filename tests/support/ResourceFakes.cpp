/*
 * Backs the resource fakes: file questions are noted before the real lookup answers them, textures
 * load by reading a file's text, and two static counters follow how many textures live and were
 * ever made.
 */
#include "support/ResourceFakes.h"

#include <filesystem>
#include <fstream>
#include <iterator>

int FileTexture::alive = 0;
int FileTexture::made = 0;

bool RecordingOS::file_exists(const std::string& path)
{
    checked.push_back(path);
    return Orvane::OperativeSystem_Linux::file_exists(path);
}

FileTexture::FileTexture()
{
    ++alive;
    ++made;
}

FileTexture::~FileTexture()
{
    --alive;
}

bool FileTexture::load_from_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.find("broken") != std::string::npos)
        return false;
    loaded_path = path;
    return true;
}

bool FakeShader::link()
{
    linked = true;
    return true;
}

bool write_text_file(const std::string& path, const std::string& text)
{
    // A failure to make the folders shows up later: the stream cannot open, and its state returns
    // false.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}
