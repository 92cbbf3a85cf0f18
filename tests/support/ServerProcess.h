#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace bakery::test {

// The real bakery-server as a child process on a free port. Starting waits for its
// "listening on" line; every later line of its output is kept for the test to read.
// The per-address limits are opened wide unless args set them.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 when the server did not come up.
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The first output line starting with prefix that has not been returned before;
    // empty when none arrives in time.
    std::string NextLine(std::string_view prefix, double timeoutSeconds = 5.0);
    // SIGTERM (or the given signal) and wait; the exit code, or -1 if it had to be killed.
    int Stop(int signal = 15);

private:
    void ReadOutput(int fd);

    pid_t pid_ = -1;
    int port_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<bool> taken_;
    bool closed_ = false;
};

} // namespace bakery::test
