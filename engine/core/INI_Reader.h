#pragma once
#include "engine/core/Vector2.h"

#include <string>

struct _dictionary_;

namespace Orvane
{
// One INI file in memory, answering typed lookups by "section:key" (":key" before any section). Keys are
// case-insensitive. Until a load succeeds every getter returns its default.
class INI_Reader
{
public:
    INI_Reader();
    virtual ~INI_Reader();

    // Replaces what was loaded before. False when the file cannot be read or holds no valid INI text; the
    // reason goes to the standard error stream the way the INI library reports it.
    bool load(const std::string& path);
    bool is_loaded() const { return dictionary != nullptr; }

    // "1", "t", "y" (any case) start a true value, "0", "f", "n" a false one; anything else gives the default.
    bool get_bool(const std::string& key, bool default_value) const;
    double get_double(const std::string& key, double default_value) const;
    // C rules: "0x10" is 16, "010" is 8.
    int get_int(const std::string& key, int default_value) const;
    std::string get_string(const std::string& key, const std::string& default_value) const;
    std::string get_string(const std::string& key) const; // "" when missing
    // "x,y"; anything else (a missing key included) logs and gives the default.
    Vector2<float> get_vector2(const std::string& key, const Vector2<float>& default_value) const;

private:
    _dictionary_* dictionary = nullptr; // the INI library's dictionary, owned
};
} // namespace Orvane
