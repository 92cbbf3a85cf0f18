/*
 * Starts Xvfb for a test, waits on a pipe for its display number and points DISPLAY at it for the
 * whole process; the destructor ends the server and puts the variable back. Programs started by
 * Run inherit that DISPLAY, so the object must live as long as the windows and tools that use it.
 */
#include "backend/sdl/XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace bakery::test {
namespace {

const char* kXvfb = "/usr/bin/Xvfb";

int Spawn(const std::vector<std::string>& argv, bool quiet) {
    // Points into argv's strings, which outlive the call. The list must end in null, and args[0]
    // names the program, so argv may not be empty.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

} // namespace

bool XvfbServer::Available() { return access(kXvfb, X_OK) == 0; }

XvfbServer::XvfbServer() {
    // Xvfb picks a free display itself and writes its number to the pipe: tests
    // running side by side must never share (and then kill) each other's server.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return;
    }
    pid_ = Spawn({kXvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"},
                 true);
    // While this copy is open, the read below would not end if Xvfb died.
    close(fds[1]);
    if (pid_ <= 0) {
        close(fds[0]);
        error_ = "cannot start Xvfb";
        return;
    }
    std::string number;
    char c = 0;
    // Xvfb writes the number once it listens; if it dies instead, the read ends.
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not come up";
        return;
    }
    display_ = ":" + number;
    if (const char* d = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = d;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting reaps the process, so the server has ended before DISPLAY is put back.
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

int XvfbServer::Run(const std::vector<std::string>& argv) const {
    // The program finds the display through DISPLAY in environ; -1 means it did not start or was
    // ended by a signal.
    int pid = Spawn(argv, true);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bakery::test
