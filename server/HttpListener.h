#pragma once
#include "HttpLimits.h"

#include <memory>
#include <string>

namespace bakery {

class RouteTable;

// The transport under the services: one listening socket, plain HTTP or TLS,
// answering the routes of a table on a fixed pool of threads that wait on no
// client (event-driven), with the limits of HttpLimits on every request. Bind
// first (to learn the port), then Run until Stop is called from another thread.
class HttpListener {
public:
    // Empty certificate and key: plain HTTP. Throws std::runtime_error when the TLS
    // files cannot be used.
    HttpListener(const RouteTable& routes, const HttpLimits& limits, const std::string& tlsCert = {},
                 const std::string& tlsKey = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // The bound port (port 0: a free one), or -1 with the reason in error. A port
    // another socket holds is an error: the socket never shares its port.
    int Bind(const std::string& host, int port, std::string& error);
    // Blocks while serving; false when the listener failed.
    bool Run();
    bool IsRunning() const;
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace bakery
