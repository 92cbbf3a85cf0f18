/*
 * Runs the server binary as a child whose standard output feeds a pipe. A reader thread cuts that
 * output into lines and stores them under mutex_, while NextLine waits on changed_ for a matching
 * one. The constructor uses the same path to learn the port, so it blocks until the server reports
 * it, closes its output or ten seconds pass. Stop ends and reaps the child first and joins the
 * reader after, because the reader finishes only when the pipe does.
 */
#include "support/ServerProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bakery::test {

ServerProcess::ServerProcess(std::vector<std::string> args) {
    std::string binary = BAKERY_BINARY_DIR "/bakery-server";
    // Every test client comes from 127.0.0.1, so the per-address limits would count a
    // whole test as one flooding player: they are opened wide unless the test sets
    // them (a later option wins).
    if (args.empty() || args[0].rfind("--", 0) == 0)
        args.insert(args.begin(),
                    {"--write-rate", "100000", "--write-burst", "100000", "--hash-rate", "100000", "--hash-burst",
                     "100000", "--peer-connections", "100000", "--peer-waiting", "100000"});
    args.insert(args.begin(), binary);
    // These pointers lead into the strings of args, so every insertion has to come before this
    // loop; posix_spawn also needs the closing null.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of spawned programs; the copy that dup2 puts on standard
    // output does not carry the flag and survives.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, the reader would never see end of file and the join in
    // Stop would hang.
    close(fds[1]);
    if (rc != 0) {
        pid_ = -1;
        close(fds[0]);
        return;
    }
    reader_ = std::thread([this, fd = fds[0]] { ReadOutput(fd); });

    std::string line = NextLine("listening on ", 10.0);
    // A line ending in ":8080" gives 8080; an empty line has no colon and leaves port_ at 0.
    if (auto colon = line.rfind(':'); colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
}

ServerProcess::~ServerProcess() { Stop(); }

void ServerProcess::ReadOutput(int fd) {
    std::string pending;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<size_t>(got));
        size_t newline;
        // One read may hold several lines or only part of one, so the unfinished tail stays in
        // pending for the next read.
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::lock_guard lock(mutex_);
            lines_.push_back(pending.substr(0, newline));
            taken_.push_back(false);
            pending.erase(0, newline + 1);
            changed_.notify_all();
        }
    }
    close(fd);
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
}

std::string ServerProcess::NextLine(std::string_view prefix, double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Kept across waits, so lines already rejected for this prefix are not compared again; a new
    // call starts from 0 and can still return them.
    size_t seen = 0;
    while (true) {
        for (; seen < lines_.size(); ++seen) {
            if (!taken_[seen] && lines_[seen].rfind(prefix, 0) == 0) {
                taken_[seen] = true;
                return lines_[seen];
            }
        }
        if (closed_) return {};
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) return {};
    }
}

int ServerProcess::Stop(int signal) {
    int code = -1;
    if (pid_ > 0) {
        kill(pid_, signal);
        int status = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        pid_t done = 0;
        while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        } else if (WIFEXITED(status)) {
            code = WEXITSTATUS(status);
        }
        // Makes a later call, such as the destructor's after an explicit Stop, skip the signal and
        // return -1.
        pid_ = -1;
    }
    if (reader_.joinable()) reader_.join();
    return code;
}

} // namespace bakery::test
