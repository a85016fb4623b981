#pragma once
#include <string>
#include <vector>

namespace ContentCheck
{
// One fault of the content: the file it is in (relative to the resource root), the entry in that file it concerns
// ("" when the whole file is at fault) and what is wrong.
struct Fault
{
    std::string file;
    std::string entry;
    std::string message;
};

// "file [entry]: message", the form the checker prints.
std::string describe(const Fault& fault);

// Reads a resource root through the game's own loaders and readers and lists everything in it that the game would
// stumble on: load errors and warnings, fixed names the code asks for that are missing, references that do not
// resolve, animations that would hold a turn forever, rooms that leave their size, gaps in a dungeon's floors,
// missing or ill-fitting translations, characters a language's font lacks and file names with capitals.
//
// The fixed names come from the tables in names_folder, one file per kind. The checker sets up the engine objects
// it needs (log manager, platform layer, resource manager) when none exist, and leaves none behind.
class ContentChecker
{
public:
    ContentChecker(const std::string& resource_root, const std::string& names_folder);

    // Every fault found, in the order the checks run; empty when the content is sound.
    std::vector<Fault> run();

private:
    struct Impl;
    std::string root;
    std::string names;
};
} // namespace ContentCheck
