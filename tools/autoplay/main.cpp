// murkhollow_autoplay: plays whole runs of the game headless with a beginner's policy and prints (and writes as JSON)
// survival per floor, victories, turns, hit points, killers and damage by source, per class and difficulty.
// The runs are shared among worker processes (this program started again with --worker), each with its own hidden
// window and content, which take one run at a time from the parent and answer with one line per run.
#include "game/data/Difficulty.h"
#include "game/rules/HeroClass.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/autoplay/Figures.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace AutoPlay;

namespace
{
struct Options
{
    std::vector<int> seeds{1, 2, 3, 4, 5};
    std::vector<int> classes{0};
    std::vector<int> difficulties{Murkhollow::Difficulty_Easy};
    std::string dungeon = "mansion"; // as given: a name, a list or "all"
    std::vector<std::string> dungeons{"mansion"};
    std::string out;
    int jobs = 0;
    bool worker = false;
    bool quiet = false;
};

void usage()
{
    std::fprintf(stderr, "usage: murkhollow_autoplay [--seeds 1-200,300] [--class all|warrior,wizard,...]\n"
                         "                           [--difficulty all|easy,normal,hard,hell]\n"
                         "                           [--dungeon all|mansion,rackan,rothar,custom]\n"
                         "                           [--jobs N] [--out figures.json] [--quiet]\n");
}

std::vector<std::string> split_list(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool parse_seeds(const std::string& text, std::vector<int>& seeds)
{
    seeds.clear();
    for (const std::string& part : split_list(text))
    {
        const size_t dash = part.find('-', 1);
        char* end = nullptr;
        const long first = std::strtol(part.c_str(), &end, 10);
        long last = first;
        if (dash != std::string::npos)
            last = std::strtol(part.c_str() + dash + 1, &end, 10);
        if (end == nullptr || *end != '\0' || last < first || last - first > 100000)
            return false;
        for (long seed = first; seed <= last; ++seed)
            seeds.push_back(static_cast<int>(seed));
    }
    return !seeds.empty();
}

// The dungeons a run may be played in ("all" of them in this order): the custom one as its window leaves it on the
// default choices.
const std::vector<const char*> DUNGEONS = {"mansion", "rackan", "rothar", "custom"};

template <typename NameOf>
bool parse_names(const std::string& text, int count, NameOf name_of, std::vector<int>& values)
{
    values.clear();
    if (text == "all")
    {
        for (int i = 0; i < count; ++i)
            values.push_back(i);
        return true;
    }
    for (const std::string& part : split_list(text))
    {
        int found = -1;
        for (int i = 0; i < count; ++i)
            if (name_of(i) == part)
                found = i;
        if (found < 0)
            return false;
        values.push_back(found);
    }
    return !values.empty();
}

bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--worker")
            options.worker = true;
        else if (argument == "--quiet")
            options.quiet = true;
        else if (argument == "--seeds" && has_value)
        {
            if (!parse_seeds(argv[++i], options.seeds))
                return false;
        }
        else if (argument == "--class" && has_value)
        {
            if (!parse_names(argv[++i], Murkhollow::HERO_CLASS_COUNT, Murkhollow::hero_class_name, options.classes))
                return false;
        }
        else if (argument == "--difficulty" && has_value)
        {
            if (!parse_names(argv[++i], 4, Murkhollow::difficulty_name, options.difficulties))
                return false;
        }
        else if (argument == "--dungeon" && has_value)
        {
            options.dungeon = argv[++i];
            std::vector<int> chosen;
            if (!parse_names(
                    options.dungeon, static_cast<int>(DUNGEONS.size()),
                    [](int i) { return std::string(DUNGEONS[static_cast<size_t>(i)]); }, chosen))
                return false;
            options.dungeons.clear();
            for (const int index : chosen)
                options.dungeons.push_back(DUNGEONS[static_cast<size_t>(index)]);
        }
        else if (argument == "--out" && has_value)
            options.out = argv[++i];
        else if (argument == "--jobs" && has_value)
            options.jobs = std::atoi(argv[++i]);
        else
            return false;
    }
    return true;
}

// The environment a worker's hidden window and silent game need. The window is always offscreen: under an X server a
// hidden window's frames come at the server's pace, and the same seeds played differently from run to run.
void prepare_environment(const std::string& scratch)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Rasterising in the calling thread: a run plays in a forked child, which gets no copy of the driver's threads.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("XDG_DATA_HOME", scratch.c_str(), 1);
    setenv("HOME", scratch.c_str(), 1);
}

// Reads "class difficulty seed" lines from stdin and answers each with a result line on fd 3.
int run_worker(const Options& options)
{
    char folder[] = "/tmp/murkhollow-autoplay-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string scratch = folder;
    prepare_environment(scratch);
    FILE* results = fdopen(3, "w");
    if (results == nullptr)
        return 1;
    int status = 0;
    {
        AutoPlayer player(options.dungeon, scratch);
        if (!player.ready())
        {
            std::fprintf(results, "F\t%s\n", player.failure.c_str());
            std::fflush(results);
            status = 1;
        }
        else
        {
            int hero_class = 0;
            int difficulty = 0;
            int seed = 0;
            while (std::scanf("%d %d %d", &hero_class, &difficulty, &seed) == 3)
            {
                // Each run plays in a child of the loaded worker: it starts from the very state every other run
                // starts from (whatever an earlier run left in the content or the caches cannot reach it), and a
                // run that crashes is reported as such instead of ending the worker.
                std::fflush(results);
                const pid_t child = fork();
                if (child == 0)
                {
                    const RunResult run = player.play(hero_class, difficulty, seed);
                    std::fprintf(results, "%s\n", run.to_line().c_str());
                    std::fflush(results);
                    _exit(0);
                }
                int child_status = 0;
                if (child < 0 || waitpid(child, &child_status, 0) != child || !WIFEXITED(child_status) ||
                    WEXITSTATUS(child_status) != 0)
                {
                    std::fprintf(results, "F\trun %d %d %d ended abnormally (status %d)\n", hero_class, difficulty,
                                 seed, child_status);
                    std::fflush(results);
                }
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}

struct Worker
{
    pid_t pid = -1;
    FILE* jobs = nullptr; // the worker's stdin
    int results = -1;     // the worker's fd 3
    std::string pending;  // a result line not yet ended
    bool busy = false;
    std::string history; // the runs handed to it, to replay one that failed
};

bool start_worker(Worker& worker, const Options& options)
{
    int job_pipe[2];
    int result_pipe[2];
    // Close-on-exec, so that a later worker holds no copy of an earlier one's pipes (which would keep that one
    // waiting for jobs once the parent closed its end); dup2 clears the flag on the copies a worker keeps.
    if (pipe2(job_pipe, O_CLOEXEC) != 0 || pipe2(result_pipe, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        dup2(job_pipe[0], 0);
        dup2(result_pipe[1], 3);
        // The game's own log lines would only bury the progress bar.
        const int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0)
        {
            dup2(null_fd, 1);
            dup2(null_fd, 2);
        }
        close(job_pipe[1]);
        close(result_pipe[0]);
        std::vector<std::string> arguments = {"/proc/self/exe", "--worker", "--dungeon", options.dungeon};
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    close(job_pipe[0]);
    close(result_pipe[1]);
    worker.pid = pid;
    worker.jobs = fdopen(job_pipe[1], "w");
    worker.results = result_pipe[0];
    return worker.jobs != nullptr;
}
} // namespace

namespace
{
void show_progress(size_t done, size_t total, std::chrono::steady_clock::time_point started)
{
    const int width = 40;
    const int filled = total > 0 ? static_cast<int>(width * done / total) : width;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(stderr, "\r[%s%s] %zu/%zu runs, %lld:%02lld", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total,
                 static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    std::fflush(stderr);
}

struct Job
{
    int hero_class;
    int difficulty;
    int seed;
};

// Hands the jobs to the workers one at a time, as each becomes free, and collects their result lines.
bool run_all(const Options& options, std::vector<RunResult>& runs, std::vector<std::string>& crashed)
{
    std::vector<Job> jobs;
    for (const int hero_class : options.classes)
        for (const int difficulty : options.difficulties)
            for (const int seed : options.seeds)
                jobs.push_back({hero_class, difficulty, seed});
    int count = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    if (count < 1)
        count = 1;
    if (static_cast<size_t>(count) > jobs.size())
        count = static_cast<int>(jobs.size());
    std::vector<Worker> workers(static_cast<size_t>(count));
    for (Worker& worker : workers)
        if (!start_worker(worker, options))
        {
            std::fprintf(stderr, "could not start a worker: %s\n", std::strerror(errno));
            return false;
        }
    const auto started = std::chrono::steady_clock::now();
    size_t next = 0;
    bool failed = false;
    const auto hand_out = [&](Worker& worker) {
        if (next >= jobs.size())
        {
            if (worker.jobs != nullptr)
            {
                std::fclose(worker.jobs);
                worker.jobs = nullptr;
            }
            return;
        }
        const Job& job = jobs[next++];
        std::fprintf(worker.jobs, "%d %d %d\n", job.hero_class, job.difficulty, job.seed);
        worker.history += std::to_string(job.hero_class) + " " + std::to_string(job.difficulty) + " " +
                          std::to_string(job.seed) + "\n";
        std::fflush(worker.jobs);
        worker.busy = true;
    };
    for (Worker& worker : workers)
        hand_out(worker);
    if (!options.quiet)
        show_progress(0, jobs.size(), started);
    size_t done_without_result = 0;
    while (runs.size() + done_without_result < jobs.size() && !failed)
    {
        if (std::none_of(workers.begin(), workers.end(), [](const Worker& w) { return w.results >= 0; }))
        {
            std::fprintf(stderr, "\nevery worker ended before the runs were done\n");
            failed = true;
            break;
        }
        std::vector<pollfd> fds;
        for (const Worker& worker : workers)
            fds.push_back({worker.results, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
        {
            if (errno == EINTR)
                continue;
            failed = true;
            break;
        }
        for (size_t i = 0; i < workers.size(); ++i)
        {
            if ((fds[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            Worker& worker = workers[i];
            char buffer[4096];
            const ssize_t got = read(worker.results, buffer, sizeof buffer);
            if (got <= 0)
            {
                if (worker.busy)
                {
                    std::fprintf(stderr,
                                 "\na worker ended in the middle of a run; its runs, to replay them with "
                                 "\"murkhollow_autoplay --worker 3>&1\" reading them:\n%s",
                                 worker.history.c_str());
                    failed = true;
                }
                worker.results = -1;
                continue;
            }
            worker.pending.append(buffer, static_cast<size_t>(got));
            size_t end;
            while ((end = worker.pending.find('\n')) != std::string::npos)
            {
                const std::string line = worker.pending.substr(0, end);
                worker.pending.erase(0, end + 1);
                RunResult run;
                if (RunResult::from_line(line, run))
                {
                    runs.push_back(run);
                    worker.busy = false;
                    hand_out(worker);
                    if (!options.quiet)
                        show_progress(runs.size(), jobs.size(), started);
                }
                else if (line.rfind("F\trun ", 0) == 0)
                {
                    // A run that crashed is named at the end and the others go on.
                    crashed.push_back(line.substr(2));
                    ++done_without_result;
                    worker.busy = false;
                    hand_out(worker);
                }
                else
                {
                    std::fprintf(stderr, "\nworker: %s\n", line.c_str());
                    failed = true;
                }
            }
        }
    }
    if (!options.quiet)
        std::fprintf(stderr, "\n");
    for (Worker& worker : workers)
    {
        if (worker.jobs != nullptr)
            std::fclose(worker.jobs);
        if (worker.results >= 0)
            close(worker.results);
        // SDL turns SIGTERM into a quit event, which a worker never reads.
        if (failed)
            kill(worker.pid, SIGKILL);
        int status = 0;
        waitpid(worker.pid, &status, 0);
    }
    return !failed;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options))
    {
        usage();
        return 2;
    }
    if (options.worker)
    {
        // A worker plays in the one dungeon its parent names.
        if (options.dungeons.size() != 1)
        {
            usage();
            return 2;
        }
        options.dungeon = options.dungeons.front();
        return run_worker(options);
    }
    std::vector<std::string> crashed;
    DungeonTables tables;
    // A dungeon at a time, each with workers of its own: a worker loads the content once and plays in one dungeon.
    for (const std::string& dungeon : options.dungeons)
    {
        Options one = options;
        one.dungeon = dungeon;
        std::vector<RunResult> runs;
        if (!options.quiet && options.dungeons.size() > 1)
            std::fprintf(stderr, "%s:\n", dungeon.c_str());
        if (!run_all(one, runs, crashed))
            return 1;
        tables.emplace_back(dungeon, tally(runs));
    }
    std::cout << to_text(tables);
    if (!options.out.empty())
    {
        std::ofstream file(options.out, std::ios::binary | std::ios::trunc);
        file << to_json(tables, options.dungeon, options.seeds);
        if (!file)
        {
            std::fprintf(stderr, "could not write %s\n", options.out.c_str());
            return 1;
        }
    }
    // The figures leave crashed runs out; the crashes are faults of the game to look at (replay one with --worker).
    for (const std::string& crash : crashed)
        std::fprintf(stderr, "crashed: %s\n", crash.c_str());
    return crashed.empty() ? 0 : 3;
}
