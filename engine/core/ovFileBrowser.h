#pragma once
#include "engine/core/Reference.h"

#include <string>

namespace Orvane
{
// A folder listing borrowed from the operating system's pool (OperativeSystem::get_file_browser). The pool owns
// it: give it back with return_to_pool, never delete it. Entries come in the file system's order, "." and ".."
// included.
class ovFileBrowser : public Reference
{
public:
    ovFileBrowser();
    ~ovFileBrowser() override;

    // `pattern` is a folder followed by a wildcard file pattern ("saves/*.save"). Ends any earlier listing;
    // true when a first entry matches, which becomes the current entry.
    virtual bool find_first(const std::string& pattern) = 0;
    // Moves to the next matching entry and stores its name; false at the end or without a listing.
    virtual bool find_next(std::string& name) = 0;
    virtual bool is_directory() = 0;
    virtual std::string get_name() = 0; // the current entry's file name; "" without a listing
    virtual bool is_hidden() = 0;

    void return_to_pool();

    bool free = true;
};
} // namespace Orvane
