#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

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
    std::vector<std::string> args = {program,  "--headless", "--autoplay", minutes,     "--seed",
                                     seedText, "--data-dir", dir,          "--journal", journal};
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

// What must come through a kill and the restart after it unchanged. A load settles what
// was in flight (a payment not yet landed, a receipt left open), so those parts are
// compared as sums: cash with the payments on their way, the tip jar with the tips on
// their way, experience with the experience on its way, and each product's units on the
// shelves, on the open receipt and sold. Everything else must be exactly as it was.
struct Conserved {
    int64_t cashCents = 0, jarCents = 0, experience = 0;
    std::map<std::string, int64_t> units;
    std::string rest;
    bool operator==(const Conserved&) const = default;
};

// The member `key` of `j`, or null when there is none.
const nlohmann::json& Member(const nlohmann::json& j, const char* key) {
    static const nlohmann::json none;
    const auto it = j.find(key);
    return it == j.end() ? none : *it;
}

int64_t Number(const nlohmann::json& j, const char* key) {
    const nlohmann::json& n = Member(j, key);
    return n.is_number_integer() ? n.get<int64_t>() : 0;
}

void AddUnits(const nlohmann::json& stacks, std::map<std::string, int64_t>& units) {
    if (!stacks.is_array()) return;
    for (const nlohmann::json& stack : stacks)
        units[Member(stack, "hashName").get<std::string>()] += Number(stack, "quantity");
}

Conserved ConservedIn(const std::string& state) {
    Conserved c;
    nlohmann::json j = nlohmann::json::parse(state, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        c.rest = state;
        return c;
    }
    const nlohmann::json& pending = Member(j, "pending");
    const nlohmann::json& cash = Member(j, "cash");
    const nlohmann::json& jar = Member(j, "tipJar");
    c.cashCents = Number(cash, "dollars") * 100 + Number(cash, "cents") + Number(pending, "cashCents");
    c.jarCents = Number(jar, "dollars") * 100 + Number(jar, "cents") + Number(pending, "tipCents");
    c.experience = Number(j, "experienceEarned") + Number(pending, "experience");
    const nlohmann::json& inventories = Member(j, "inventories");
    AddUnits(Member(inventories, "bakery"), c.units);
    AddUnits(Member(inventories, "snacks"), c.units);
    AddUnits(Member(j, "openReceipt"), c.units);
    const nlohmann::json& sold = Member(j, "sold");
    if (sold.is_object())
        for (auto it = sold.begin(); it != sold.end(); ++it) c.units[it.key()] += it->get<int64_t>();
    for (const char* settled :
         {"cash", "tipJar", "level", "experience", "experienceEarned", "pending", "openReceipt", "sold"})
        j.erase(settled);
    if (j.contains("inventories")) {
        j["inventories"].erase("bakery");
        j["inventories"].erase("snacks");
    }
    c.rest = j.dump();
    return c;
}

std::string Describe(const Conserved& c) {
    std::string text = "cash+due " + std::to_string(c.cashCents) + "c, jar+due " + std::to_string(c.jarCents) +
                       "c, experience+due " + std::to_string(c.experience) + ", units";
    for (const auto& [hash, n] : c.units) text += " " + hash + "=" + std::to_string(n);
    return text + "\n" + c.rest;
}

// What the kill may have cut through, from the newest state of a journal: a payment
// still on its way (the 1.3 s after COMPLETE), experience on its way (the 1.8 s after a
// batch went to the bakery), an open receipt holding goods; else how the last two
// states differ: a bake (an oven took a batch), a sale (the shelves gave units up),
// money spent or earned, or other stock.
std::string Moment(const Journal& j) {
    if (j.states.size() < 2) return "start";
    const std::string& a = j.states[j.states.size() - 2];
    const std::string& b = j.states.back();
    const nlohmann::json newest = nlohmann::json::parse(b, nullptr, false);
    if (!newest.is_discarded() && newest.is_object()) {
        const nlohmann::json& pending = Member(newest, "pending");
        if (Number(pending, "cashCents") > 0) return "paying";
        if (Number(pending, "experience") > 0) return "experience";
        const nlohmann::json& receipt = Member(newest, "openReceipt");
        if (receipt.is_array() && !receipt.empty()) return "receipt";
    }
    auto part = [](const std::string& s, const char* key, const char* next) {
        const size_t from = s.find(key), to = s.find(next);
        return from == std::string::npos || to == std::string::npos ? std::string() : s.substr(from, to - from);
    };
    // The units on the shelves, summed from the bakery's stacks.
    auto shelved = [&](const std::string& s) {
        const std::string bakery = part(s, "\"bakery\"", "\"pantry\"");
        long units = 0;
        for (size_t at = bakery.find("\"quantity\":"); at != std::string::npos;
             at = bakery.find("\"quantity\":", at + 1))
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
// frame: the next start on the same folder loads that state, with what was in flight
// settled (paid, granted, put back on the shelves) and nothing counted twice.
TEST(KillSoak, KilledRunsResumeWithEverythingTheLastFrameHad) {
    TempDir dir;
    const std::string data = dir.Path().string();
    std::mt19937 random(20261223);
    const char* const moments[] = {"", "bake", "money", "paying", "experience", "receipt"};
    constexpr int kMoments = int(std::size(moments));
    constexpr int kKills = 4 * kMoments;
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
            const std::string wanted = moments[run % kMoments];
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
            const Conserved loaded = ConservedIn(now.loaded);
            const bool same = loaded == ConservedIn(previous.saved) ||
                              (!previous.underWay.empty() && loaded == ConservedIn(previous.underWay));
            EXPECT_TRUE(same) << "start " << run << " after a kill at '" << Moment(previous) << "' loaded\n"
                              << Describe(loaded) << "\nbut the last saved frame held\n"
                              << Describe(ConservedIn(previous.saved)) << "\nand the frame under way\n"
                              << (previous.underWay.empty() ? "(none)" : Describe(ConservedIn(previous.underWay)));
        }
        if (!now.states.empty()) {
            previous = now;
            ++cut[Moment(now)];
        }
    }
    EXPECT_GE(compared, kKills * 3 / 4) << "too few kills came after the bakery had opened";
    EXPECT_GE(cut["bake"], 1);
    EXPECT_GE(cut["money"], 1);
    EXPECT_GE(cut["sale"] + cut["receipt"], 1);
    EXPECT_GE(cut["paying"], 1) << "no kill landed between COMPLETE and the cash";
    EXPECT_GE(cut["experience"], 1) << "no kill landed between a batch's move and its experience";
    EXPECT_GE(cut["receipt"], 1) << "no kill landed with a receipt open";
    // The save still opens cleanly: the last start logged no damaged store.
    std::ifstream log(data + "/bakery.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("damaged"), std::string::npos);
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(60 * kSlowdown));
}
