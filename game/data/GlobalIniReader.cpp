#include "game/data/GlobalIniReader.h"
#include "engine/core/INI_Reader.h"

namespace Murkhollow
{
GlobalIniReader* GlobalIniReader::instance = nullptr;

GlobalIniReader::GlobalIniReader()
{
    instance = this;
}

GlobalIniReader::~GlobalIniReader()
{
    if (instance == this)
        instance = nullptr;
    for (auto& entry : readers)
        delete entry.second;
    readers.clear();
}

Orvane::INI_Reader* GlobalIniReader::get(const std::string& path)
{
    if (instance)
        return instance->find_or_load(path);
    // Callers never check for null; an empty reader gives them their defaults.
    static Orvane::INI_Reader empty;
    return &empty;
}

Orvane::INI_Reader* GlobalIniReader::find_or_load(const std::string& path)
{
    auto found = readers.find(path);
    if (found != readers.end())
        return found->second;
    auto* reader = new Orvane::INI_Reader();
    // Kept whether or not the load worked: a missing file is not looked for again.
    (void)reader->load(path);
    readers.emplace(path, reader);
    return reader;
}
} // namespace Murkhollow
