#include "platform/system/Browser.h"

#include <spawn.h>
#include <filesystem>
#include <system_error>
#include <sys/wait.h>

#include "platform/system/Log.h"

// POSIX leaves this declaration to the program; the opener inherits the environment through it.
extern char** environ;

namespace bakery {
namespace {

struct State {
    bool allow = false;
    std::string launcher = "xdg-open";
    std::vector<std::string> opened;
    std::vector<pid_t> launched; // reaped as later addresses are opened
};

State& Current() {
    static State state;
    return state;
}

bool Launchable(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://") || url.starts_with("market://");
}

// No shell: the target is one argument, whatever characters it holds. False when the
// opener could not be started (not installed, say).
bool Launch(const std::string& target) {
    std::string program = Current().launcher;
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    std::erase_if(Current().launched, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Could not start " + program + " for " + target);
        return false;
    }
    Current().launched.push_back(pid);
    return true;
}

} // namespace

void Browser::Open(const std::string& url) {
    Current().opened.push_back(url);
    if (!Current().allow) return;
    if (!Launchable(url)) {
        Log::Warning("Not opening an address of an unknown kind: " + url);
        return;
    }
    Launch(url);
}

bool Browser::OpenFolder(const std::string& path) {
    std::error_code ec;
    // Absolute, so it cannot start with a dash and be read as an option of the opener.
    const std::string full = path.empty() ? path : std::filesystem::absolute(path, ec).string();
    Current().opened.push_back(full);
    Log::Info("Opening the folder " + full);
    if (!Current().allow) return true;
    if (full.empty() || full.front() != '/') return false;
    return Launch(full);
}

const std::string& Browser::Launcher() { return Current().launcher; }

void Browser::SetLauncher(const std::string& program) { Current().launcher = program; }

void Browser::AllowLaunch(bool allow) { Current().allow = allow; }

// Refers to the live list, which later calls extend or empty.
const std::vector<std::string>& Browser::Opened() { return Current().opened; }

void Browser::ClearOpened() { Current().opened.clear(); }

} // namespace bakery
