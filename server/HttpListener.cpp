#include "HttpListener.h"

#include "ConnectionThreads.h"
#include "RequestHeadGate.h"
#include "RequestLog.h"
#include "RouteTable.h"

#include <httplib.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <sys/socket.h>

namespace bakery {

namespace {

// Connections served at once, each on its own thread; more wait for a free one.
constexpr std::size_t kMaxConnectionThreads = 2048;

std::unique_ptr<httplib::Server> MakeListener(const std::string& tlsCert, const std::string& tlsKey) {
    if (tlsCert.empty()) return std::make_unique<httplib::Server>();
    auto secure = std::make_unique<httplib::SSLServer>(tlsCert.c_str(), tlsKey.c_str());
    if (!secure->is_valid()) throw std::runtime_error("cannot use the certificate " + tlsCert + " with the key " + tlsKey);
    return secure;
}

// The routes answered through the HTTP library's own request objects.
void Mount(const RouteTable& routes, httplib::Server& server) {
    auto dispatch = [&routes](const httplib::Request& in, httplib::Response& out) {
        ServiceRequest request;
        request.method = in.method;
        request.target = in.target;
        request.body = in.body;
        request.peer = in.remote_addr;
        for (const auto& header : in.headers) request.headers.push_back(header);
        request.ReadFields();
        bool pathKnown = false;
        const RouteTable::Route* route = routes.Find(request.method, request.path, pathKnown);
        if (!route) {
            out.status = pathKnown ? 405 : 404;
            out.set_content(pathKnown ? "Method not allowed\n" : "Not found\n", "text/plain");
            return;
        }
        ServiceResponse response;
        route->handler(request, response);
        out.status = response.status;
        for (const auto& [name, value] : response.headers) out.set_header(name, value);
        // The library would cut the body once more by the ranges it read: the answer
        // built by the service is final. (The request object is the library's own
        // non-const one, handed over as const.)
        const_cast<httplib::Request&>(in).ranges.clear();
        if (response.file.empty()) {
            out.set_content(response.body, response.contentType);
            return;
        }
        auto file = std::make_shared<std::ifstream>(response.file, std::ios::binary);
        const std::uint64_t first = response.fileOffset;
        out.set_content_provider(static_cast<size_t>(response.fileLength), response.contentType,
                                 [file, first](size_t offset, size_t length, httplib::DataSink& sink) {
                                     char buffer[64 * 1024];
                                     file->seekg(static_cast<std::streamoff>(first + offset));
                                     size_t chunk = std::min(length, sizeof buffer);
                                     file->read(buffer, static_cast<std::streamsize>(chunk));
                                     std::streamsize got = file->gcount();
                                     if (got <= 0) return false;
                                     return sink.write(buffer, static_cast<size_t>(got));
                                 });
    };
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
}

} // namespace

HttpListener::HttpListener(const RouteTable& routes, const HttpLimits& httpLimits, const std::string& tlsCert,
                           const std::string& tlsKey)
    : routes_(routes), server_(MakeListener(tlsCert, tlsKey)) {
    Mount(routes_, *server_);
    // An idle keep-alive connection holds a worker, and stopping waits for the
    // workers: keep that wait short.
    server_->set_keep_alive_timeout(1);
    // One request per connection: every request then passes the head gate (the
    // listener's accept), which bounds the time, lines and bytes of its headers; a
    // second request on a kept connection would reach its worker unchecked.
    server_->set_keep_alive_max_count(1);
    server_->new_task_queue = [] { return new ConnectionThreads(kMaxConnectionThreads); };
    RequestHeadGate::Limits limits = RequestHeadGate::Instance().GetLimits();
    limits.headTime = std::chrono::milliseconds(static_cast<long long>(httpLimits.headerSeconds * 1000));
    limits.plainHttp = tlsCert.empty();
    RequestHeadGate::Instance().SetLimits(limits);
    // Headers and body go out in separate writes; with Nagle on, a small answer on
    // a reused connection waits for the client's delayed ACK (40 ms on Linux).
    server_->set_tcp_nodelay(true);
    // Many players start at once: the library's accept queue of 5 drops their SYNs,
    // and the retries back off for tens of seconds. A deeper queue (set again once
    // bound) keeps a burst of clients flowing.
    server_->set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        listenSocket_ = sock;
    });

    // The path and the sizes only: a query string can carry what a form would.
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const std::string_view target = request.target;
        const std::size_t sent = response.content_length_ ? response.content_length_ : response.body.size();
        RequestLog::Write(request.method + " " + RequestLog::Quote(target.substr(0, target.find('?'))) + " " +
                          std::to_string(response.status) + " in=" + std::to_string(request.body.size()) +
                          " out=" + std::to_string(sent));
    });
}

HttpListener::~HttpListener() = default;

int HttpListener::Bind(const std::string& host, int port, std::string& error) {
    const int asked = port;
    if (port == 0) {
        port = server_->bind_to_any_port(host);
    } else if (!server_->bind_to_port(host, port)) {
        port = -1;
    }
    if (port < 0) error = "cannot listen on " + host + ":" + std::to_string(asked);
    else if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return port;
}

bool HttpListener::Run() { return server_->listen_after_bind(); }

bool HttpListener::IsRunning() const { return server_->is_running(); }

void HttpListener::Stop() { server_->stop(); }

} // namespace bakery
