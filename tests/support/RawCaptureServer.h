#pragma once
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bakery::test {

// A listener on a free loopback port that records each request byte for byte and
// answers "200 ok". A parsing server hands headers over sorted by name, which would
// hide exactly the order a test wants to see.
class RawCaptureServer {
public:
    RawCaptureServer();
    ~RawCaptureServer();
    RawCaptureServer(const RawCaptureServer&) = delete;
    RawCaptureServer& operator=(const RawCaptureServer&) = delete;

    int Port() const { return port_; }
    std::vector<std::string> Requests();

private:
    void Serve();
    void Answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_ = false;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

} // namespace bakery::test
