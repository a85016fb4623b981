#pragma once
#include "engine/core/Vector2.h"

#include <string>

struct _dictionary_;

namespace Orvane
{
// One INI file in memory, answering typed lookups by "section:key" (":key" before any section). Keys are
// case-insensitive. Until a load succeeds every getter returns its default, and so does a key without a value
// (a section name looked up as a key).
class INI_Reader
{
public:
    INI_Reader();
    virtual ~INI_Reader();
    INI_Reader(const INI_Reader&) = delete;
    INI_Reader& operator=(const INI_Reader&) = delete;

    // Replaces what was loaded before. The file is read once (a regular file only, at most 4 MiB; a FIFO or a device
    // is refused with one log line and never waited on) and its text, up to
    // the first NUL byte, parsed line by line. A stray line that a good section or key line follows is reported on
    // the standard error stream and otherwise ignored; one that nothing good follows, or a line longer than the
    // line buffer, refuses the whole file: false, with the reason on the standard error stream and in the log.
    // A file that cannot be opened is false too, on the standard error stream only (a missing file is routine).
    [[nodiscard]] bool load(const std::string& path);
    bool is_loaded() const { return dictionary != nullptr; }

    // "1", "t", "y" (any case) start a true value, "0", "f", "n" a false one; anything else gives the default.
    bool get_bool(const std::string& key, bool default_value) const;
    // C rules ("1e3", "0x1p4"); a value that is not a finite number gives the default.
    double get_double(const std::string& key, double default_value) const;
    // C rules: "0x10" is 16, "010" is 8.
    int get_int(const std::string& key, int default_value) const;
    std::string get_string(const std::string& key, const std::string& default_value) const;
    std::string get_string(const std::string& key) const; // "" when missing
    // "x,y"; anything else (a missing key included) logs and gives the default.
    Vector2<float> get_vector2(const std::string& key, const Vector2<float>& default_value) const;

private:
    // The stored text of the key, or null when the key is missing or has no value.
    const char* find_value(const std::string& key) const;

    _dictionary_* dictionary = nullptr; // the INI library's dictionary, owned
};
} // namespace Orvane
