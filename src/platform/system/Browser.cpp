#include "platform/system/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/system/Log.h"

extern char** environ;

namespace bakery {
namespace {

struct State {
    bool allow = false;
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

} // namespace

void Browser::Open(const std::string& url) {
    Current().opened.push_back(url);
    if (!Current().allow) return;
    if (!Launchable(url)) {
        Log::Warning("Not opening an address of an unknown kind: " + url);
        return;
    }
    // No shell: the address is one argument, whatever characters it holds.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    std::erase_if(Current().launched, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        Log::Warning("Could not start the browser for " + url);
    else
        Current().launched.push_back(pid);
}

void Browser::AllowLaunch(bool allow) { Current().allow = allow; }

const std::vector<std::string>& Browser::Opened() { return Current().opened; }

void Browser::ClearOpened() { Current().opened.clear(); }

} // namespace bakery
