#pragma once
#include <map>
#include <string>

namespace Orvane
{
class INI_Reader;
}

namespace Murkhollow
{
// Parses each layout file (.gui) once per run and hands out the same reader afterwards. The path text is the
// key: two spellings of one path are two entries. A file that is missing or does not parse is cached as an empty
// reader, whose lookups give the caller's defaults, and is not tried again.
// Created first among the game's singletons and deleted at shut-down; reached through GlobalIniReader::instance.
class GlobalIniReader
{
public:
    static GlobalIniReader* instance;

    GlobalIniReader();
    // Deletes every cached reader.
    virtual ~GlobalIniReader();
    GlobalIniReader(const GlobalIniReader&) = delete;
    GlobalIniReader& operator=(const GlobalIniReader&) = delete;

    // The cached reader of the path, loaded on first request; never null. Owned by the cache. Without a cache
    // (before start-up or after shut-down) an empty reader that answers every lookup with its default.
    static Orvane::INI_Reader* get(const std::string& path);

    size_t size() const { return readers.size(); }

private:
    Orvane::INI_Reader* find_or_load(const std::string& path);

    std::map<std::string, Orvane::INI_Reader*> readers;
};
} // namespace Murkhollow
