#pragma once
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace bakery::test {

// An httplib server on a loopback port of its own, on a thread, for behaviours
// bakery-server must not have (stalls, endless bodies, redirects).
class ThreadedServer {
public:
    ThreadedServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ThreadedServer() {
        server_.stop();
        thread_.join();
    }
    ThreadedServer(const ThreadedServer&) = delete;
    ThreadedServer& operator=(const ThreadedServer&) = delete;

    httplib::Server& Routes() { return server_; }
    int Port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

} // namespace bakery::test
