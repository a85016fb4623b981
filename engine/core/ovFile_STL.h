#pragma once
#include "engine/core/ovFile.h"

#include <cstdio>
#include <string>

namespace Orvane
{
// ovFile over a C standard-library stream.
class ovFile_STL : public ovFile
{
public:
    ovFile_STL();
    ~ovFile_STL() override;

    // The C mode string for a FileMode combination ("rt", "wb", ...).
    static std::string mode_string(int mode);

    bool open(const std::string& path, int mode) override;
    void close() override;
    bool is_eof() override;

    bool write_string(const std::string& text) override;
    bool write_int(int value) override;
    bool write_double(double value) override;
    bool write_float(float value) override;
    bool write(const void* data, int size, int count, int* written = nullptr) override;
    bool write_byte(char value) override;

    std::string read_line() override;
    int read_int() override;
    double read_double() override;
    float read_float() override;
    char read_byte() override;
    bool read(void* buffer, int size, int count, int* read = nullptr) override;
    int size() override;

    const std::string& get_path() const { return path; }

private:
    std::FILE* handle = nullptr;
    std::string path; // of the last successful open; kept after close
};
} // namespace Orvane
