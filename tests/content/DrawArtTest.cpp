// The pictures drawn by tools/drawart are committed with the tool: running it again must give exactly the
// committed files, or someone changed one without the other.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Runs the Python drawing tool into a temporary folder and collects the file names it prints, one
// per line. Each name is then looked up both there and under GameResources, so the printed list
// alone decides what is compared.
const std::string SOURCE = MKH_SOURCE_DIR;

// False means the file could not be opened; an empty file gives true and empty bytes.
bool read_file(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}
} // namespace

TEST(DrawArtTest, RemakingThePicturesGivesTheCommittedFilesByteForByte)
{
    TestSupport::TempFolder out;
    ASSERT_FALSE(out.path().empty());
    // -B keeps Python from leaving bytecode caches in the source tree.
    const std::string command = "python3 -B '" + SOURCE + "/tools/drawart/drawart.py' '" + out.path() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[512];
    // A line over 511 characters arrives in pieces, which the appending joins again.
    while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
        listing += buffer;
    ASSERT_EQ(pclose(pipe), 0) << command;

    std::vector<std::string> written;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            written.push_back(line);
    // With no names the loop below would check nothing and pass.
    ASSERT_FALSE(written.empty());

    for (const std::string& file : written)
    {
        std::string made;
        std::string committed;
        ASSERT_TRUE(read_file(out / file, made)) << file << " was listed but not written";
        ASSERT_TRUE(read_file(SOURCE + "/GameResources/" + file, committed)) << file << " is not committed";
        // Comparing inside EXPECT_TRUE keeps raw picture bytes out of the failure message.
        EXPECT_TRUE(made == committed) << file << " differs from the committed file: run the tool over GameResources";
    }
}
