/*
 * Runs a private bakery-server for one scripted run and clears it away afterwards. Start makes a
 * temporary folder, has Admin run the server program once for each setup line to fill a store
 * there, then has Listen start the lasting server on that store and read the port it got from its
 * log. The settings file comes last, since it holds the address with that port. Both kinds of
 * child go through Spawn: Admin waits for its own, while pid_ keeps the server's for the
 * destructor.
 */
#include "app/ScriptServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

extern char** environ;

namespace bakery {
namespace {

// The timeout message in Listen spells out 10 s, so the two change together.
constexpr double kStartSeconds = 10;
// The admin's accounts check passwords with the fewest rounds the server takes: a
// scripted sign-in is about the game, not about the hash's cost.
const char* const kHashIterations = "1000";

// Runs the program with the arguments, `input` on its standard input and its output
// into `log`; the child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& args, const std::string& input, const std::string& log) {
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    // argv points into the strings of `copy`, which must stay as they are until posix_spawn has
    // returned.
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2];
    // With O_CLOEXEC the child keeps just the copy that adddup2 puts on its standard input. If it
    // also held the write end, it would never see its input end.
    if (pipe2(in, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    if (pid > 0 && !input.empty()) {
        // A closed reader (a program that failed early) must not end this one.
        std::signal(SIGPIPE, SIG_IGN);
        [[maybe_unused]] const ssize_t wrote = write(in[1], input.data(), input.size());
    }
    // Closing the write end is what ends the child's input; when `input` is empty, the child reads
    // end of file at once.
    close(in[1]);
    return pid;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

ScriptServer::~ScriptServer() {
    // The server is stopped and waited for before its folder goes, so it is no longer writing to
    // the store there.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
}

bool ScriptServer::Admin(const ScriptStep& step, std::string& error) {
    const std::string store = folder_ + "/store.sqlite", log = folder_ + "/admin.log";
    std::vector<std::string> args{program_};
    std::string input;
    // Secrets go in on standard input, never on a command line others can read.
    if (step.verb == "server-code") {
        args.insert(args.end(), {"code-add", step.args[1]});
        input = step.args[0] + "\n";
    } else {
        args.insert(args.end(),
                    {"account-add", step.args[0], step.args[1], "--verified", "--hash-iterations", kHashIterations});
        input = step.args[2] + "\n";
    }
    args.insert(args.end(), {"--store", store});
    // Spawn appends to the log, so an old one would put an earlier command's words into this
    // error.
    std::filesystem::remove(log);
    const pid_t pid = Spawn(args, input, log);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    std::string said = Slurp(log);
    while (!said.empty() && said.back() == '\n') said.pop_back();
    // ScriptSession::Run looks for the leading "line " to exit with 2 rather than 1, so the prefix
    // must stay.
    error = "line " + std::to_string(step.line) + ": " + step.verb + ": bakery-server refused it" +
            (said.empty() ? std::string() : ": " + said);
    return false;
}

bool ScriptServer::Listen(std::string& error) {
    const std::string log = folder_ + "/server.log";
    pid_ = Spawn({program_, "--port", "0", "--store", folder_ + "/store.sqlite"}, "", log);
    if (pid_ <= 0) {
        error = "cannot start " + program_;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kStartSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string said = Slurp(log);
        if (size_t at = said.find("listening on "); at != std::string::npos) {
            const size_t end = said.find('\n', at);
            // The newline shows that the line is whole; half a port would parse as a wrong one. A
            // line ending in ":43817" gives 43817, the number after its last colon.
            if (end != std::string::npos) {
                const std::string line = said.substr(at, end - at);
                port_ = std::atoi(line.c_str() + line.rfind(':') + 1);
                return port_ > 0;
            }
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so the destructor must not signal or wait for a pid the
            // system may reuse.
            pid_ = -1;
            error = "bakery-server ended at start: " + said;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    error = "bakery-server did not start listening within 10 s";
    return false;
}

bool ScriptServer::Start(const std::vector<ScriptStep>& steps, std::string& error) {
    std::string folder = (std::filesystem::temp_directory_path() / "bakery-script-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        error = "cannot make a folder for the server";
        return false;
    }
    folder_ = folder;
    program_ = Settings::ProgramDir() + "/bakery-server";
    for (const ScriptStep& step : steps)
        if ((step.verb == "server-code" || step.verb == "server-account") && !Admin(step, error)) return false;
    if (!Listen(error)) return false;
    std::ofstream(SettingsFile()) << nlohmann::json{{"serverUrl", BaseUrl()}}.dump();
    Log::Info("The script's server listens at " + BaseUrl());
    return true;
}

} // namespace bakery
