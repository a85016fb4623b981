#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
// Bit flags for ovFile::open. Read, write and append pick the C mode letter in that order of precedence;
// text or binary picks the second letter (text when neither is set).
enum FileMode
{
    FileMode_Read = 1,
    FileMode_Write = 2,
    FileMode_Append = 4,
    FileMode_Text = 8,
    FileMode_Binary = 16,
};

// An open file borrowed from the operating system's pool (OperativeSystem::get_file). The pool owns it: give it
// back with return_to_pool, never delete it. Scalars are read and written in the machine's byte order; save and
// statistics files rely on that.
class ovFile : public Reference
{
public:
    ovFile();
    ~ovFile() override;

    // Closes any stream already open on this object first.
    virtual bool open(const std::string& path, int mode) = 0;
    virtual void close() = 0;
    // True without an open stream, or once a read has hit the end of the file.
    virtual bool is_eof() = 0;

    virtual bool write_string(const std::string& text) = 0; // the bytes, no terminator
    virtual bool write_int(int value) = 0;
    virtual bool write_double(double value) = 0;
    virtual bool write_float(float value) = 0;
    // True only when every item was written; `written` (optional) receives the item count.
    virtual bool write(const void* data, int size, int count, int* written = nullptr) = 0;
    virtual bool write_byte(char value) = 0;

    // One line including its line break (at most 8191 characters); "" at the end or without a stream.
    virtual std::string read_line() = 0;
    // The scalar reads give 0 when the file ends before the whole value; is_eof then tells why.
    virtual int read_int() = 0;
    virtual double read_double() = 0;
    virtual float read_float() = 0;
    virtual char read_byte() = 0;
    // True when all items were read or the end of the file was reached; false without a stream or on a read
    // error. `read` (optional) receives the item count, which is how callers see a short read.
    virtual bool read(void* buffer, int size, int count, int* read = nullptr) = 0;
    // 0 without an open stream; else what the file system reports for the path (-1 when it cannot say).
    virtual int size() = 0;

    void return_to_pool();

    bool free = true;
};
} // namespace Orvane
