// Runs a fuzz harness over saved inputs without libFuzzer, so every build (and CI, which has no clang) replays
// the corpus: each argument is a file or a folder whose files are fed to the harness one by one, in name order.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
bool replay_file(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        std::fprintf(stderr, "Cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty vector's data() may be null; libFuzzer never hands the harness a null pointer.
    static const uint8_t empty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path target(argv[i]);
        std::vector<std::filesystem::path> files;
        std::error_code error;
        if (std::filesystem::is_directory(target, error))
        {
            for (const auto& entry : std::filesystem::directory_iterator(target, error))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        }
        else
            files.push_back(target);
        for (const auto& file : files)
        {
            if (!replay_file(file))
                return 1;
            ++replayed;
        }
    }
    if (replayed == 0)
    {
        std::fprintf(stderr, "No input replayed\n");
        return 1;
    }
    std::printf("Replayed %d inputs\n", replayed);
    return 0;
}
