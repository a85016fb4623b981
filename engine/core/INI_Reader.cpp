#include "engine/core/INI_Reader.h"
#include "engine/core/LogManager.h"
#include "engine/core/OperativeSystem.h"
#include "engine/core/StringTokenizer.h"
#include "engine/core/StringUtils.h"
#include "engine/core/ovFile.h"

#include <iniparser/iniparser.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace Orvane
{
namespace
{
// While a cleaned copy is parsed, the INI library's messages name the copy; they are rewritten to name the
// file the caller asked for.
std::string copy_path;
std::string shown_path;

int report_ini_error(const char* format, ...)
{
    char text[2048];
    va_list arguments;
    va_start(arguments, format);
    int length = std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (length < 0)
        return length;
    std::string line = text;
    size_t found = copy_path.empty() ? std::string::npos : line.find(copy_path);
    if (found != std::string::npos)
        line.replace(found, copy_path.size(), shown_path);
    std::fputs(line.c_str(), stderr);
    return static_cast<int>(line.size());
}

// The whole file through the platform's file pool, read in chunks so a file that changes size while it is
// read can never overrun the buffer. False when the file cannot be opened.
bool read_whole_file(const std::string& path, std::vector<char>& bytes)
{
    bytes.clear();
    ovFile* file = OperativeSystem::instance->get_file();
    if (!file->open(path, FileMode_Read | FileMode_Binary))
    {
        file->return_to_pool();
        return false;
    }
    char chunk[4096];
    while (!file->is_eof())
    {
        int count = 0;
        if (!file->read(chunk, 1, static_cast<int>(sizeof(chunk)), &count))
            break;
        bytes.insert(bytes.end(), chunk, chunk + count);
        if (count == 0)
            break;
    }
    file->close();
    file->return_to_pool();
    return true;
}

// Parses text that stops short of the file's end (at a NUL byte) from an anonymous in-memory file, since the
// INI library reads only from a path.
_dictionary_* load_text_copy(const std::string& path, const char* text, size_t length)
{
    int descriptor = memfd_create("ini_copy", 0);
    if (descriptor < 0)
        return nullptr;
    size_t done = 0;
    while (done < length)
    {
        ssize_t written = ::write(descriptor, text + done, length - done);
        if (written <= 0)
        {
            close(descriptor);
            return nullptr;
        }
        done += static_cast<size_t>(written);
    }
    copy_path = format_string("/proc/self/fd/%d", descriptor);
    shown_path = path;
    iniparser_set_error_callback(report_ini_error);
    _dictionary_* result = iniparser_load(copy_path.c_str());
    iniparser_set_error_callback(nullptr);
    copy_path.clear();
    shown_path.clear();
    close(descriptor);
    return result;
}
} // namespace

INI_Reader::INI_Reader() = default;

INI_Reader::~INI_Reader()
{
    if (dictionary != nullptr)
        iniparser_freedict(dictionary);
}

bool INI_Reader::load(const std::string& path)
{
    if (dictionary != nullptr)
        iniparser_freedict(dictionary);
    dictionary = nullptr;

    // Without the platform layer there is no file pool to read through: the library reads the file itself.
    if (OperativeSystem::instance == nullptr)
    {
        dictionary = iniparser_load(path.c_str());
        return dictionary != nullptr;
    }
    std::vector<char> bytes;
    if (!read_whole_file(path, bytes))
    {
        std::fprintf(stderr, "iniparser: cannot open %s\n", path.c_str());
        return false;
    }
    // A NUL byte ends the text: what follows it is not INI text, and the library would take the line
    // holding it for an over-long one and drop the whole file.
    const char* nul = bytes.empty() ? nullptr : static_cast<const char*>(std::memchr(bytes.data(), '\0', bytes.size()));
    if (nul == nullptr)
    {
        dictionary = iniparser_load(path.c_str());
    }
    else
    {
        log_message(LogLevel_Warning, format_string("INI file %s holds a NUL byte; reading stops there", path.c_str()));
        dictionary = load_text_copy(path, bytes.data(), static_cast<size_t>(nul - bytes.data()));
    }
    return dictionary != nullptr;
}

bool INI_Reader::get_bool(const std::string& key, bool default_value) const
{
    if (dictionary == nullptr)
        return default_value;
    return iniparser_getboolean(dictionary, key.c_str(), default_value ? 1 : 0) != 0;
}

double INI_Reader::get_double(const std::string& key, double default_value) const
{
    if (dictionary == nullptr)
        return default_value;
    return iniparser_getdouble(dictionary, key.c_str(), default_value);
}

int INI_Reader::get_int(const std::string& key, int default_value) const
{
    if (dictionary == nullptr)
        return default_value;
    return iniparser_getint(dictionary, key.c_str(), default_value);
}

std::string INI_Reader::get_string(const std::string& key, const std::string& default_value) const
{
    if (dictionary == nullptr)
        return default_value;
    const char* value = iniparser_getstring(dictionary, key.c_str(), nullptr);
    return value != nullptr ? std::string(value) : default_value;
}

std::string INI_Reader::get_string(const std::string& key) const
{
    return get_string(key, "");
}

Vector2<float> INI_Reader::get_vector2(const std::string& key, const Vector2<float>& default_value) const
{
    StringTokenizer tokenizer;
    tokenizer.clear_delimiters();
    tokenizer.add_delimiter(',');
    if (tokenizer.tokenize(get_string(key), 0) != 2)
    {
        log_message(LogLevel_Warning, format_string("Invalid INI Vector2 Value %s", key.c_str()));
        return default_value;
    }
    float x = 0.0f;
    float y = 0.0f;
    std::istringstream(tokenizer.get_token(0)) >> x;
    std::istringstream(tokenizer.get_token(1)) >> y;
    return Vector2<float>(x, y);
}
} // namespace Orvane
