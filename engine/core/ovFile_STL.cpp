#include "engine/core/ovFile_STL.h"
#include "engine/core/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace Orvane
{
namespace
{
constexpr int MAX_LINE_LENGTH = 8192; // read_line's buffer, terminator included
}

ovFile_STL::ovFile_STL()
{
    name = "ovFile_STL";
}

ovFile_STL::~ovFile_STL()
{
    close();
}

std::string ovFile_STL::mode_string(int mode)
{
    std::string result;
    if (mode & FileMode_Read)
        result = "r";
    else if (mode & FileMode_Write)
        result = "w";
    else if (mode & FileMode_Append)
        result = "a";
    else
        result = "r";
    if (mode & FileMode_Text)
        result += "t";
    else if (mode & FileMode_Binary)
        result += "b";
    else
        result += "t";
    return result;
}

bool ovFile_STL::open(const std::string& new_path, int mode)
{
    close();
    // glibc ignores the "t" letter: text and binary streams are the same here.
    const std::string letters = mode_string(mode);
    if (letters[0] == 'r')
    {
        // Read as every file is read: a FIFO or a device is refused, never waited on.
        const int descriptor = open_regular_file(new_path);
        if (descriptor < 0)
            return false;
        handle = ::fdopen(descriptor, letters.c_str());
        if (handle == nullptr)
            ::close(descriptor);
    }
    else
    {
        // Written only as a regular file, for the same reason: a FIFO at the path would hold the open for ever.
        const int descriptor = open_regular_file_for_writing(new_path, letters[0] == 'w');
        if (descriptor < 0)
            return false;
        handle = ::fdopen(descriptor, letters.c_str());
        if (handle == nullptr)
            ::close(descriptor);
    }
    if (handle == nullptr)
        return false;
    path = new_path;
    return true;
}

void ovFile_STL::close()
{
    if (handle != nullptr)
        std::fclose(handle);
    handle = nullptr;
}

bool ovFile_STL::is_eof()
{
    return handle == nullptr || std::feof(handle) != 0;
}

bool ovFile_STL::write_string(const std::string& text)
{
    // Counted in single bytes so an empty string is a successful write of nothing.
    return write(text.data(), 1, static_cast<int>(text.size()));
}

bool ovFile_STL::write_int(int value)
{
    return write(&value, sizeof(value), 1);
}

bool ovFile_STL::write_double(double value)
{
    return write(&value, sizeof(value), 1);
}

bool ovFile_STL::write_float(float value)
{
    return write(&value, sizeof(value), 1);
}

bool ovFile_STL::write(const void* data, int size, int count, int* written)
{
    if (handle == nullptr || size < 0 || count < 0)
    {
        if (written)
            *written = 0;
        return false;
    }
    size_t done = std::fwrite(data, static_cast<size_t>(size), static_cast<size_t>(count), handle);
    if (written)
        *written = static_cast<int>(done);
    return done == static_cast<size_t>(count);
}

bool ovFile_STL::write_byte(char value)
{
    return write(&value, 1, 1);
}

std::string ovFile_STL::read_line()
{
    if (handle == nullptr)
        return "";
    char buffer[MAX_LINE_LENGTH];
    if (std::fgets(buffer, MAX_LINE_LENGTH, handle) == nullptr)
        return "";
    return buffer;
}

// A short read must not hand back a half-filled value: the scalar is 0 and the stream's end flag says why.
template <typename T>
static T read_scalar(ovFile_STL& file)
{
    T value{};
    int count = 0;
    if (!file.read(&value, sizeof(T), 1, &count) || count != 1)
        return T{};
    return value;
}

int ovFile_STL::read_int()
{
    return read_scalar<int>(*this);
}

double ovFile_STL::read_double()
{
    return read_scalar<double>(*this);
}

float ovFile_STL::read_float()
{
    return read_scalar<float>(*this);
}

char ovFile_STL::read_byte()
{
    return read_scalar<char>(*this);
}

bool ovFile_STL::read(void* buffer, int size, int count, int* read)
{
    if (read)
        *read = 0;
    if (handle == nullptr || size < 0 || count < 0)
        return false;
    size_t done = std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), handle);
    if (read)
        *read = static_cast<int>(done);
    if (done == static_cast<size_t>(count))
        return true;
    return std::feof(handle) != 0 && std::ferror(handle) == 0;
}

int ovFile_STL::size()
{
    if (handle == nullptr)
        return 0;
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_size);
}
} // namespace Orvane
