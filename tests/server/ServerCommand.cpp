#include "ServerCommand.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bakery::test {

ServerCommand ServerCommand::Run(const std::vector<std::string>& args, const std::string& input,
                                 double timeoutSeconds) {
    ServerCommand result;
    std::vector<std::string> words = args;
    words.insert(words.begin(), BAKERY_BINARY_DIR "/bakery-server");
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or move until the spawn
    // is done.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    int in[2], out[2];
    // Close-on-exec keeps the raw pipe ends out of the child; the dup2 copies do not inherit the
    // flag. A child holding the write end of its own input would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0) return result;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // As long as the parent held this write end, the read loop would never see the end of the
    // output.
    close(out[1]);
    if (rc == 0) {
        // Admin input is a line or two: it fits the pipe, so this never blocks.
        (void)!write(in[1], input.data(), input.size());
    }
    // Closing tells the child that its input is complete.
    close(in[1]);
    if (rc != 0) {
        close(out[0]);
        return result;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        result.output.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

ServerCommand ServerCommand::AddCode(std::vector<std::string> args) {
    if (args.size() < 2 || args[0] != "code-add") return Run(args);
    const std::string code = args[1];
    args.erase(args.begin() + 1);
    return Run(args, code + "\n");
}

} // namespace bakery::test
