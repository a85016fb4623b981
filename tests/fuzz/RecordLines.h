#pragma once
#include "game/world/DungeonProp.h"

#include <string>

namespace FuzzSupport
{
// The saved-record harnesses read their input as lines of "key=value", the shape a save gives a record; a line
// without '=' is skipped, so any bytes make some record.
inline void add_record_lines(Murkhollow::DungeonProp& record, const std::string& text)
{
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            record.add(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
        start = end + 1;
    }
}

// A record of the given type named "fuzzed", holding the lines of `text`.
inline Murkhollow::DungeonProp fuzzed_record(Murkhollow::ObjectType type, const std::string& text)
{
    Murkhollow::DungeonProp record(type, "fuzzed");
    add_record_lines(record, text);
    return record;
}
} // namespace FuzzSupport
