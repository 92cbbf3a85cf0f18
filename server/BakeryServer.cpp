#include "BakeryServer.h"

#include "AccountBook.h"
#include "AccountPages.h"
#include "AccountSavesService.h"
#include "AccountService.h"
#include "ArchiveService.h"
#include "ConnectionThreads.h"
#include "LevelReportService.h"
#include "NotificationService.h"
#include "PasswordHasher.h"
#include "RedeemService.h"
#include "RequestHeadGate.h"
#include "RequestLog.h"
#include "ServerStore.h"
#include "TimeService.h"

#include <httplib.h>

#include <stdexcept>
#include <sys/socket.h>

namespace bakery {

namespace {

std::unique_ptr<httplib::Server> MakeListener(const ServerOptions& options) {
    if (options.tlsCert.empty()) return std::make_unique<httplib::Server>();
    auto secure = std::make_unique<httplib::SSLServer>(options.tlsCert.c_str(), options.tlsKey.c_str());
    if (!secure->is_valid())
        throw std::runtime_error("cannot use the certificate " + options.tlsCert + " with the key " + options.tlsKey);
    return secure;
}

} // namespace

BakeryServer::BakeryServer(const ServerOptions& options) : options_(options), server_(MakeListener(options)) {
    auto store = ServerStore::Open(options_.storePath, options_.database);
    if (!store) throw std::runtime_error(store.Error());
    store_ = std::move(*store);
    hasher_ = std::make_unique<PasswordHasher>(options_.hashIterations);
    accounts_ = std::make_unique<AccountBook>(*store_, options_.defaultKey);

    // The catch-all archive route goes last: routes are tried in the order added.
    services_.push_back(std::make_unique<NotificationService>(options_.notification));
    services_.push_back(std::make_unique<TimeService>());
    services_.push_back(std::make_unique<RedeemService>(*store_, options_.redeemKey));
    services_.push_back(std::make_unique<LevelReportService>(*store_));
    services_.push_back(std::make_unique<AccountService>(*accounts_, options_.defaultKey));
    services_.push_back(std::make_unique<AccountPages>(*store_, *hasher_));
    services_.push_back(std::make_unique<AccountSavesService>(*store_, *accounts_, options_.defaultKey));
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
    limits.plainHttp = options_.tlsCert.empty();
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

BakeryServer::~BakeryServer() = default;

int BakeryServer::Bind(std::string& error) {
    int port = options_.port;
    if (port == 0) {
        port = server_->bind_to_any_port(options_.host);
    } else if (!server_->bind_to_port(options_.host, port)) {
        port = -1;
    }
    if (port < 0) error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    else if (listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return port;
}

bool BakeryServer::Run() { return server_->listen_after_bind(); }

bool BakeryServer::IsRunning() const { return server_->is_running(); }

void BakeryServer::Stop() { server_->stop(); }

} // namespace bakery
