// A save cut short by the death of the process never costs the player the slot: a child process saving a
// ten-floor game over and over is killed with SIGKILL at 50 seeded moments, and each time the slot still loads,
// equal to the last save that finished or to the one under way, and the next save works.
#include "ProfileFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Murkhollow;
using namespace ProfileTesting;

namespace
{
constexpr int ROUNDS = 50;
constexpr int32_t GOLD_PER_ROUND = 100000;

// Everything a loaded game holds but its first line (the gold and the slot's name).
std::string without_first_line(const std::string& text)
{
    const size_t end = text.find('\n');
    return end == std::string::npos ? "" : text.substr(end + 1);
}

class ProfileCrashSafetyTest : public ProfileFixture
{
protected:
    // Forks a process that saves the game again and again, the k-th time with gold first_gold + k, and reports
    // the gold of every save that finished through the pipe. It never returns.
    pid_t start_saver(int32_t first_gold, int report)
    {
        const pid_t pid = fork();
        if (pid != 0)
            return pid;
        for (int32_t k = 0;; ++k)
        {
            const int32_t gold = first_gold + k;
            profile->gold.set_amount(gold);
            if (!profile->save_game())
                _exit(3);
            if (write(report, &gold, sizeof(gold)) != sizeof(gold))
                _exit(4);
        }
    }

    // In a process of its own (a load replaces the game this one keeps saving): the slot loads, its gold is one
    // of `allowed`, and the rest equals the reference save. The answer is "" or what went wrong.
    std::string check_slot(const std::vector<int32_t>& allowed)
    {
        int message[2];
        if (pipe(message) != 0)
            return "no pipe";
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(message[0]);
            std::string problem;
            if (!profile->load_game(slot_path("reference")))
                problem = "the reference does not load";
            const std::string expected = without_first_line(describe_loaded_game(*profile));
            if (problem.empty() && !profile->load_game(slot_path(slot)))
                problem = "the slot does not load: " + (logger.lines.empty() ? "" : logger.lines.back());
            const int32_t gold = profile->gold.get_amount();
            if (problem.empty() && std::find(allowed.begin(), allowed.end(), gold) == allowed.end())
                problem = "the slot holds the gold " + std::to_string(gold);
            if (problem.empty() && without_first_line(describe_loaded_game(*profile)) != expected)
                problem = "the slot holds another game";
            const ssize_t written = write(message[1], problem.data(), problem.size());
            _exit(written == static_cast<ssize_t>(problem.size()) ? 0 : 1);
        }
        close(message[1]);
        std::string problem;
        char buffer[256];
        ssize_t count = 0;
        while ((count = read(message[0], buffer, sizeof(buffer))) > 0)
            problem.append(buffer, static_cast<size_t>(count));
        close(message[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            problem += " (checker ended with status " + std::to_string(status) + ")";
        return problem;
    }

    std::string slot;
};
} // namespace

TEST_F(ProfileCrashSafetyTest, SaveKilledAtFiftyMomentsLeavesALoadableSlot)
{
    start_rich_game(10, 40);
    slot = profile->slot_name;
    profile->gold.set_amount(0);
    ASSERT_TRUE(profile->save_game());
    std::filesystem::copy_file(slot_path(slot), slot_path("reference"));
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(profile->save_game());
    const auto save_time = std::chrono::steady_clock::now() - started;
    const int64_t save_us = std::chrono::duration_cast<std::chrono::microseconds>(save_time).count();

    std::mt19937 random(44);
    int32_t previous = 0; // the gold of the last save known to be whole
    int cut_short = 0;
    for (int round = 0; round < ROUNDS; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const int32_t first_gold = (round + 1) * GOLD_PER_ROUND;
        const pid_t saver = start_saver(first_gold, report[1]);
        close(report[1]);
        // Up to two saves' time: the kill lands before the first save, between saves and inside them.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<uint64_t>(2 * save_us + 1)));
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself with status " << status;

        std::vector<int32_t> finished;
        int32_t gold = 0;
        while (read(report[0], &gold, sizeof(gold)) == sizeof(gold))
            finished.push_back(gold);
        close(report[0]);
        // The last finished save, or the one under way, whose rename may have happened before the kill.
        std::vector<int32_t> allowed;
        if (finished.empty())
            allowed = {previous, first_gold};
        else
            allowed = {finished.back(), finished.back() + 1};
        cut_short += std::filesystem::exists(slot_path(slot) + ".tmp") ? 1 : 0;
        ASSERT_EQ(check_slot(allowed), "");

        // The next save works and leaves no temporary file behind.
        previous = first_gold + GOLD_PER_ROUND / 2;
        profile->gold.set_amount(previous);
        ASSERT_TRUE(profile->save_game());
        EXPECT_FALSE(std::filesystem::exists(slot_path(slot) + ".tmp"));
    }
    RecordProperty("saves_cut_short", cut_short);
}
