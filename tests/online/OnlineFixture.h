#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "platform/net/HttpClient.h"
#include "platform/runtime/Engine.h"
#include "platform/content/ArchiveLoader.h"

namespace bakery::test {

// The fields of a URL-encoded form body (the fake server answers before httplib reads them).
inline std::string FormField(const httplib::Request& req, const std::string& name) {
    httplib::Params params;
    httplib::detail::parse_query_text(req.body, params);
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// A stand-in for the maker's services on a loopback port: each test says how a path
// answers, and every request body that arrived is kept, in arrival order.
class FakeServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    FakeServer() {
        const auto dispatch = [this](const httplib::Request& req, httplib::Response& res) {
            Handler h;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                bodies_[req.path].push_back(req.body);
                headers_[req.path] = req.headers;
                auto it = handlers_.find(req.path);
                if (it != handlers_.end()) h = it->second;
            }
            if (h) h(req, res);
            else res.status = 404;
        };
        server_.Post(".*", dispatch);
        server_.Get(".*", dispatch);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeServer() {
        server_.stop();
        thread_.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void On(const std::string& path, Handler h) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_[path] = std::move(h);
    }
    void Answer(const std::string& path, std::string body, int status = 200) {
        On(path, [body, status](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "text/plain");
        });
    }
    std::vector<std::string> Bodies(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_[path];
    }
    httplib::Headers Headers(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return headers_[path];
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, std::vector<std::string>> bodies_;
    std::map<std::string, httplib::Headers> headers_;
};

// The run's HTTP client, polled at the start of every frame as the game does.
struct Network {
    HttpClient http;
    explicit Network(Engine& engine) {
        HttpClient::SetCurrent(&http);
        ArchiveLoader::SetCurrent(nullptr);
        engine.AddFrameStartHook([this] { http.Poll(); });
    }
    ~Network() {
        HttpClient::SetCurrent(nullptr);
        ArchiveLoader::SetCurrent(nullptr);
    }

    // Steps frames, giving the network real time, until `done` or the time is up.
    static bool RunUntil(Engine& engine, HttpClient& http, const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            http.WaitForNetwork(0.01);
            engine.Step(1.0f / 60.0f);
        }
        return true;
    }
    // Until nothing is in flight any more, and one more frame for the completions.
    static bool Settle(Engine& engine, HttpClient& http, double seconds = 5) {
        const bool ok = RunUntil(
            engine, http, [&] { return http.ActiveCount() == 0; }, seconds);
        engine.Step(1.0f / 60.0f);
        engine.Step(1.0f / 60.0f);
        return ok;
    }
};

} // namespace bakery::test
