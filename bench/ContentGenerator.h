#pragma once
#include <string>
#include <vector>

// Writes a content set of the size a finished game ships (hundreds of creatures, items, rooms and sentences) under
// a resource root: every file the content database reads, a translation file "english.lang" with a line for each
// label and description, and the english dialogue dictionary. The same seed gives the same files.
namespace Bench
{
struct GeneratedContent
{
    std::string root;               // the resource root
    std::vector<std::string> files; // every file written, as full paths
};

GeneratedContent generate_content(const std::string& root, unsigned seed);
} // namespace Bench
