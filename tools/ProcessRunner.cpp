/*
 * Runs a list of external commands with a limited number at a time and reports the first failure.
 * RunAll alternates between filling the free slots and waiting for one child to end. Once an error
 * is noted no new command starts, but the children already running are still waited for.
 */
#include "ProcessRunner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <map>

extern char** environ;

namespace bakery {

// At least one slot is needed, since with none RunAll could not start anything.
ProcessRunner::ProcessRunner(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}

std::string ProcessRunner::Describe(const Command& command) {
    std::string text;
    for (const std::string& arg : command) text += (text.empty() ? "" : " ") + arg;
    return text;
}

bool ProcessRunner::RunAll(const std::vector<Command>& commands, std::string* error) {
    std::map<pid_t, std::size_t> running;
    std::string firstError;
    std::size_t next = 0;
    auto note = [&](std::string text) {
        if (firstError.empty()) firstError = std::move(text);
    };
    while (next < commands.size() || !running.empty()) {
        // Stop starting new work after a failure, but wait for what runs.
        while (firstError.empty() && next < commands.size() && static_cast<int>(running.size()) < jobs_) {
            const Command& command = commands[next];
            if (command.empty()) {
                note("empty command");
                break;
            }
            std::vector<char*> argv;
            // The pointers borrow the command's own strings, which stay alive in the caller's list
            // during the spawn.
            for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            pid_t pid = 0;
            int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
            if (rc != 0) {
                note("cannot start " + Describe(command) + ": " + std::strerror(rc));
                break;
            }
            running[pid] = next++;
        }
        // Reached when a command could not be started and no other is running, so there is no
        // child to wait for.
        if (running.empty()) break;
        int status = 0;
        pid_t done = ::waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            note(std::string("waiting for tools failed: ") + std::strerror(errno));
            break;
        }
        auto it = running.find(done);
        // The wait accepts any child of this process, so one that was not started here is passed
        // over.
        if (it == running.end()) continue;
        const Command& command = commands[it->second];
        running.erase(it);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        if (WIFEXITED(status)) note(Describe(command) + " exited with status " + std::to_string(WEXITSTATUS(status)));
        else note(Describe(command) + " was stopped by a signal");
    }
    if (!firstError.empty() && error) *error = firstError;
    return firstError.empty();
}

} // namespace bakery
