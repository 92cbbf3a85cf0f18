#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

using bakery::test::TempDir;

namespace {

using Clock = std::chrono::steady_clock;

// What one run's journal says the save holds: the state of the last frame whose
// save landed, and the state of a frame whose save was under way when the kill
// came (empty when there was none). Either is a completed frame's state.
struct Journal {
    std::string loaded;
    std::string saved;
    std::string underWay;
    std::vector<std::string> states; // every state written, in order
};

Journal ReadJournal(const std::string& file) {
    Journal j;
    std::ifstream in(file);
    std::string line, pendingFrame, pendingState;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string verb, frame;
        words >> verb >> frame;
        std::string state;
        std::getline(words, state);
        if (!state.empty() && state[0] == ' ') state.erase(0, 1);
        if (verb == "loaded" || verb == "frame") {
            if (verb == "loaded") j.loaded = state;
            pendingFrame = frame;
            pendingState = state;
            j.states.push_back(state);
        } else if (verb == "saved" && frame == pendingFrame) {
            j.saved = pendingState;
            pendingState.clear();
        }
    }
    j.underWay = pendingState;
    return j;
}

// The bot plays on the folder, on whatever save the run before left; the test kills
// it without warning, or lets it play its minutes out.
pid_t StartGame(const std::string& dir, const std::string& journal, int seed, const char* minutes = "600") {
    const std::string program = std::string(BAKERY_BINARY_DIR) + "/bakery";
    const std::string seedText = std::to_string(seed);
    std::vector<std::string> args = {program, "--headless", "--autoplay", minutes, "--seed", seedText,
                                     "--data-dir", dir, "--journal", journal};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// How the last two states of a journal differ, what the kill may have cut through: a
// bake (an oven took a batch), a sale (the shelves gave units up), money spent or
// earned, or other stock.
std::string Moment(const Journal& j) {
    if (j.states.size() < 2) return "start";
    const std::string& a = j.states[j.states.size() - 2];
    const std::string& b = j.states.back();
    auto part = [](const std::string& s, const char* key, const char* next) {
        const size_t from = s.find(key), to = s.find(next);
        return from == std::string::npos || to == std::string::npos ? std::string() : s.substr(from, to - from);
    };
    // The units on the shelves, summed from the bakery's stacks.
    auto shelved = [&](const std::string& s) {
        const std::string bakery = part(s, "\"bakery\"", "\"pantry\"");
        long units = 0;
        for (size_t at = bakery.find("\"quantity\":"); at != std::string::npos; at = bakery.find("\"quantity\":", at + 1))
            units += std::strtol(bakery.c_str() + at + 11, nullptr, 10);
        return units;
    };
    if (part(a, "\"ovens\"", "\"tipJar\"") != part(b, "\"ovens\"", "\"tipJar\"")) return "bake";
    if (shelved(b) < shelved(a)) return "sale";
    if (part(a, "\"cash\"", "\"experience\"") != part(b, "\"cash\"", "\"experience\"")) return "money";
    return "stock";
}

// The sanitizer build plays several times slower: its waits grow to match, so the kills
// still land in the middle of a bake, a purchase and a sale.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowdown = 6;
#else
constexpr int kSlowdown = 1;
#endif

// Returns as soon as the journal's newest state shows the wanted change (a bake, a
// purchase) just made, or after `wall` at the latest.
void WaitForMoment(const std::string& journal, const std::string& wanted, std::chrono::milliseconds wall) {
    // The clock starts once the bakery has opened: a loaded machine is slow to get there.
    const auto opening = Clock::now() + std::chrono::seconds(10 * kSlowdown);
    while (ReadJournal(journal).states.empty() && Clock::now() < opening)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto end = Clock::now() + wall;
    size_t seen = 0;
    while (Clock::now() < end) {
        const Journal j = ReadJournal(journal);
        if (!wanted.empty() && j.states.size() > seen && seen > 0 && Moment(j) == wanted) return;
        seen = j.states.size();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace

// A run killed at any moment loses nothing the player had at its last completed
// frame: the next start on the same folder loads exactly that state.
TEST(KillSoak, KilledRunsResumeWithEverythingTheLastFrameHad) {
    TempDir dir;
    const std::string data = dir.Path().string();
    std::mt19937 random(20261223);
    const char* const moments[] = {"", "bake", "money", "sale"};
    constexpr int kKills = 24;
    const auto began = Clock::now();
    Journal previous;
    int compared = 0;
    std::map<std::string, int> cut;
    for (int run = 0; run <= kKills; ++run) {
        const std::string journal = data + "/journal-" + std::to_string(run) + ".txt";
        // The last start plays a few minutes on the save the kills left, to the end:
        // the bot holds the continued game to every rule from what it holds.
        const bool last = run == kKills;
        const pid_t pid = StartGame(data, journal, int(random() % 1000), last ? "3" : "600");
        ASSERT_GT(pid, 0);
        if (!last) {
            const std::string wanted = moments[run % 4];
            // A wanted moment ends the wait as soon as it comes; a random kill lands anywhere.
            const int upTo = wanted.empty() ? 900 : 3000;
            WaitForMoment(journal, wanted,
                          std::chrono::milliseconds(kSlowdown * std::uniform_int_distribution<int>(150, upTo)(random)));
        }
        if (!last) kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (last) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the bot broke a rule on the continued save";
        }
        const Journal now = ReadJournal(journal);
        if (!now.loaded.empty() && (!previous.saved.empty() || !previous.underWay.empty())) {
            ++compared;
            const bool same = now.loaded == previous.saved || (!previous.underWay.empty() && now.loaded == previous.underWay);
            EXPECT_TRUE(same) << "start " << run << " loaded\n" << now.loaded << "\nbut the last saved frame held\n"
                              << previous.saved << "\nand the frame under way\n" << previous.underWay;
        }
        if (!now.states.empty()) {
            previous = now;
            ++cut[Moment(now)];
        }
    }
    EXPECT_GE(compared, kKills * 3 / 4) << "too few kills came after the bakery had opened";
    EXPECT_GE(cut["bake"], 1);
    EXPECT_GE(cut["money"], 1);
    EXPECT_GE(cut["sale"], 1);
    // The save still opens cleanly: the last start logged no damaged store.
    std::ifstream log(data + "/bakery.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("damaged"), std::string::npos);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(60 * kSlowdown));
}
