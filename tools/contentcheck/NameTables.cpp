/*
 * Reads a folder of text tables into memory, one table per ".names" file, keyed by the file name
 * without its extension. Loading passes each line through the splitter and keeps the rows that
 * have fields; lookups then hand out references into the stored tables, so a later load
 * invalidates them.
 */
#include "tools/contentcheck/NameTables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ContentCheck
{
namespace
{
std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}
} // namespace

std::vector<std::string> split_name_line(const std::string& line)
{
    const std::string text = trimmed(line);
    std::vector<std::string> fields;
    if (text.empty() || text[0] == '#')
        return fields;
    // A single '|' anywhere switches the whole line to this form, which allows spaces inside
    // fields and empty fields: "a b||c" gives "a b", "" and "c".
    if (text.find('|') != std::string::npos)
    {
        std::string field;
        std::istringstream stream(text);
        while (std::getline(stream, field, '|'))
            fields.push_back(trimmed(field));
        // getline drops an empty last field ("a|b|"); keep the count the line was written with.
        if (text.back() == '|')
            fields.emplace_back();
        return fields;
    }
    std::istringstream stream(text);
    std::string field;
    while (stream >> field)
        fields.push_back(field);
    return fields;
}

// Old tables are dropped first, so a failed load never leaves the previous set; error is written
// only when the result is false.
bool NameTables::load(const std::string& folder, std::string& error)
{
    tables.clear();
    std::error_code code;
    std::filesystem::directory_iterator it(folder, code);
    if (code)
    {
        error = "cannot list the name tables in " + folder + ": " + code.message();
        return false;
    }
    for (const auto& entry : it)
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".names")
            continue;
        std::ifstream file(entry.path());
        if (!file)
        {
            error = "cannot read " + entry.path().string();
            return false;
        }
        // Creates the table even if the file holds only comments or blank lines.
        auto& rows = tables[entry.path().stem().string()];
        std::string line;
        while (std::getline(file, line))
        {
            std::vector<std::string> fields = split_name_line(line);
            if (!fields.empty())
                rows.push_back(std::move(fields));
        }
    }
    return true;
}

const std::vector<std::vector<std::string>>& NameTables::rows(const std::string& kind) const
{
    // Static, so the reference returned for an unknown kind outlives the call.
    static const std::vector<std::vector<std::string>> none;
    const auto found = tables.find(kind);
    return found != tables.end() ? found->second : none;
}
} // namespace ContentCheck
