#pragma once
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace bakery {

class RouteTable;

// How the listener holds its clients to account.
struct HttpLimits {
    double headerSeconds = 10; // the time a client has to send a request's headers
};

// The transport under the services: one listener, plain HTTP or TLS, answering the
// routes of a table. Bind first (to learn the port), then Run until Stop is called
// from another thread.
class HttpListener {
public:
    // Empty certificate and key: plain HTTP. Throws std::runtime_error when the TLS
    // files cannot be used.
    HttpListener(const RouteTable& routes, const HttpLimits& limits, const std::string& tlsCert = {},
                 const std::string& tlsKey = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // The bound port (port 0: a free one), or -1 with the reason in error.
    int Bind(const std::string& host, int port, std::string& error);
    // Blocks while serving; false when the listener failed.
    bool Run();
    bool IsRunning() const;
    void Stop();

private:
    const RouteTable& routes_;
    int listenSocket_ = -1;
    std::unique_ptr<httplib::Server> server_;
};

} // namespace bakery
