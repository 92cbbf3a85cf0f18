#include "BakeryServer.h"

#include "ArchiveService.h"
#include "ConnectionThreads.h"
#include "NotificationService.h"
#include "RequestHeadGate.h"
#include "RequestLog.h"
#include "TimeService.h"

#include <httplib.h>

#include <sys/socket.h>

namespace bakery {

BakeryServer::BakeryServer(const ServerOptions& options)
    : options_(options), server_(std::make_unique<httplib::Server>()) {
    // The catch-all archive route goes last: routes are tried in the order added.
    services_.push_back(std::make_unique<NotificationService>(options_.notification));
    services_.push_back(std::make_unique<TimeService>());
    if (!options_.archivesDir.empty())
        services_.push_back(std::make_unique<ArchiveService>(options_.archivesDir));
    for (auto& service : services_) service->Register(*server_);
    // An idle keep-alive connection holds a worker, and stopping waits for the
    // workers: keep that wait short.
    server_->set_keep_alive_timeout(1);
    // One request per connection: every request then passes the head gate (the
    // listener's accept), which bounds the time, lines and bytes of its headers; a
    // second request on a kept connection would reach its worker unchecked.
    server_->set_keep_alive_max_count(1);
    server_->new_task_queue = [] { return new ConnectionThreads(kMaxConnectionThreads); };
    RequestHeadGate::Limits limits = RequestHeadGate::Instance().GetLimits();
    limits.headTime = std::chrono::milliseconds(static_cast<long long>(options_.headerSeconds * 1000));
    RequestHeadGate::Instance().SetLimits(limits);
    // Headers and body go out in separate writes; with Nagle on, a small answer on
    // a reused connection waits for the client's delayed ACK (40 ms on Linux).
    server_->set_tcp_nodelay(true);

    // The path and the sizes only: a query string can carry what a form would.
    // The library listens with a backlog of 5: a burst of clients arriving before the
    // first accept would see connections dropped and retried a second later.
    server_->set_socket_options([this](int fd) {
        httplib::default_socket_options(fd);
        listenerFd_ = fd;
    });
    server_->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        const std::string_view target = request.target;
        const std::size_t sent = response.content_length_ ? response.content_length_ : response.body.size();
        RequestLog::Write(request.method + " " + RequestLog::Quote(target.substr(0, target.find('?'))) + " " +
                          std::to_string(response.status) + " in=" + std::to_string(request.body.size()) +
                          " out=" + std::to_string(sent));
    });
}

BakeryServer::~BakeryServer() = default;

int BakeryServer::Bind(std::string& error) {
    int port = options_.port;
    if (port == 0) {
        port = server_->bind_to_any_port(options_.host);
    } else if (!server_->bind_to_port(options_.host, port)) {
        port = -1;
    }
    if (port < 0) error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    else if (listenerFd_ >= 0) ::listen(listenerFd_, SOMAXCONN);
    return port;
}

bool BakeryServer::Run() { return server_->listen_after_bind(); }

bool BakeryServer::IsRunning() const { return server_->is_running(); }

void BakeryServer::Stop() { server_->stop(); }

} // namespace bakery
