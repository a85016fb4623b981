#pragma once
#include <map>
#include <string>
#include <vector>

namespace ContentCheck
{
// The fixed names the code looks up, read from the plain-text tables beside the checker. One file per kind
// ("<kind>.names"); a line is one entry, its fields separated by blanks, except in the translation table, whose
// keys hold blanks and whose fields are separated by "|". "#" starts a comment line; blank lines are skipped.
struct NameTables
{
    // Loads every "*.names" file of the folder. False, with the reason, when the folder cannot be listed or a file
    // cannot be read.
    bool load(const std::string& folder, std::string& error);

    // The rows of one kind, each split into its fields; empty when the kind has no table.
    const std::vector<std::vector<std::string>>& rows(const std::string& kind) const;

    std::map<std::string, std::vector<std::vector<std::string>>> tables;
};

// Splits a table line: at "|" when the line holds one, else at runs of blanks. Empty for comments and blank lines.
std::vector<std::string> split_name_line(const std::string& line);
} // namespace ContentCheck
