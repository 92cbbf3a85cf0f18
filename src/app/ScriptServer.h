#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace bakery {

struct ScriptStep;

// The maker's server for one scripted run: bakery-server from beside the program,
// on a free loopback port, with a store of its own in a temporary folder that
// holds the script's codes and accounts. It stops, and the folder goes, with this.
class ScriptServer {
public:
    ScriptServer() = default;
    ~ScriptServer();
    ScriptServer(const ScriptServer&) = delete;
    ScriptServer& operator=(const ScriptServer&) = delete;

    // Adds the server-code and server-account lines to a new store and starts the
    // server on it; false with the reason (a refused line names its line).
    bool Start(const std::vector<ScriptStep>& steps, std::string& error);
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A settings file that points the game at this server.
    std::string SettingsFile() const { return folder_ + "/settings.json"; }

private:
    bool Admin(const ScriptStep& step, std::string& error);
    bool Listen(std::string& error);

    std::string folder_;
    std::string program_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace bakery
