#include "backend/sdl/XvfbServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace bakery::test {
namespace {

const char* kXvfb = "/usr/bin/Xvfb";

int Spawn(const std::vector<std::string>& argv, bool quiet) {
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
    namespace fs = std::filesystem;
    int number = -1;
    for (int n = 90 + getpid() % 50; n < 400; ++n) {
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (!fs::exists(socket) && !fs::exists(lock)) {
            number = n;
            break;
        }
    }
    if (number < 0) {
        error_ = "no free display number";
        return;
    }
    display_ = ":" + std::to_string(number);
    pid_ = Spawn({kXvfb, display_, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"}, true);
    if (pid_ <= 0) {
        error_ = "cannot start Xvfb";
        return;
    }
    std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    for (int i = 0; i < 100 && !fs::exists(socket); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!fs::exists(socket)) {
        error_ = "Xvfb did not come up on " + display_;
        return;
    }
    if (const char* d = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = d;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

int XvfbServer::Run(const std::vector<std::string>& argv) const {
    int pid = Spawn(argv, true);
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace bakery::test
