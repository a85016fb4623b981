// The content checker: reads a resource root the way the game does and prints one line per fault, naming the file
// and the entry. Exit status 0 when the content is sound, 1 when it has faults, 2 on a wrong command line, and 77
// with --skip-without-database when the root holds no database yet (the content test is then skipped, not failed).
#include "tools/contentcheck/ContentChecker.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#ifndef MKH_CONTENTCHECK_NAMES
#define MKH_CONTENTCHECK_NAMES "tools/contentcheck/names"
#endif

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: contentcheck [--names FOLDER] [--skip-without-database] [RESOURCE_ROOT]\n"
                         "  RESOURCE_ROOT defaults to GameResources; FOLDER to the name tables beside the checker.\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string root = "GameResources";
    std::string names = MKH_CONTENTCHECK_NAMES;
    bool skip_without_database = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--names") == 0 && i + 1 < argc)
            names = argv[++i];
        else if (std::strcmp(argv[i], "--skip-without-database") == 0)
            skip_without_database = true;
        else if (argv[i][0] == '-')
            return usage();
        else
            root = argv[i];
    }
    std::error_code ignored;
    if (skip_without_database && !std::filesystem::is_regular_file(root + "/database/database.xml", ignored))
    {
        std::printf("skipped: %s/database/database.xml is absent, there is no content database to check yet\n",
                    root.c_str());
        return 77;
    }

    const auto start = std::chrono::steady_clock::now();
    const std::vector<ContentCheck::Fault> faults = ContentCheck::ContentChecker(root, names).run();
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    for (const ContentCheck::Fault& fault : faults)
        std::printf("%s\n", ContentCheck::describe(fault).c_str());
    std::printf("%s: %zu fault(s), checked in %lld ms\n", root.c_str(), faults.size(), static_cast<long long>(elapsed));
    return faults.empty() ? 0 : 1;
}
