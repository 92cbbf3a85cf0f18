#include "HttpListener.h"

#include "HttpSession.h"
#include "RequestLog.h"
#include "WorkPool.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace bakery {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using boost::system::error_code;

std::size_t OrCores(std::size_t count) {
    if (count) return count;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores ? cores : 2;
}

std::optional<net::ssl::context> MakeTls(const std::string& cert, const std::string& key) {
    if (cert.empty()) return std::nullopt;
    std::optional<net::ssl::context> tls(std::in_place, net::ssl::context::tls_server);
    error_code ec;
    tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                         net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1 |
                         net::ssl::context::single_dh_use,
                     ec);
    if (!ec) tls->use_certificate_chain_file(cert, ec);
    if (!ec) tls->use_private_key_file(key, net::ssl::context::pem, ec);
    if (!ec && SSL_CTX_check_private_key(tls->native_handle()) != 1) ec = net::error::invalid_argument;
    if (ec) throw std::runtime_error("cannot use the certificate " + cert + " with the key " + key);
    return tls;
}

// A failure inside one connection's handler (no descriptor left for a timer, say)
// ends that connection, never the server.
void Serve(net::io_context& context) {
    for (;;) {
        try {
            context.run();
            return;
        } catch (const std::exception& e) {
            RequestLog::Write(std::string("listener: ") + e.what());
        }
    }
}

} // namespace

// Destroyed in reverse: the pools stop (their last answers posted) before the
// context, whose pending handlers still hold sessions that give back their place
// in the peer table.
struct HttpListener::State {
    State(const RouteTable& routes, const HttpLimits& limits, const std::string& cert, const std::string& key)
        : limits(limits), peers(limits), writes(limits.writeRate, limits.writeBurst),
          hashes(limits.hashRate, limits.hashBurst), tls(MakeTls(cert, key)), acceptor(AcceptorContext()),
          storePool(limits.storeWorkers, limits.queuedJobs),
          hashPool(OrCores(limits.hashWorkers), limits.queuedJobs), shared{routes, limits,    peers,   writes,
                                                                           hashes, storePool, hashPool} {}

    // One context per worker thread, each connection on one of them for its life: a
    // connection's events then never cross threads, and no thread wakes another.
    net::io_context& AcceptorContext() {
        const std::size_t workers = OrCores(limits.workers);
        for (std::size_t i = 0; i < workers; ++i) {
            contexts.push_back(std::make_unique<net::io_context>(1));
            guards.emplace_back(net::make_work_guard(*contexts.back()));
            // A context opens its descriptors on first use; a timer makes that now,
            // at start, not at a moment when the clients hold every descriptor.
            (void)net::steady_timer(*contexts.back());
        }
        return *contexts.front();
    }

    void Accept() {
        net::io_context& next = *contexts[nextContext++ % contexts.size()];
        acceptor.async_accept(next, [this](error_code ec, tcp::socket socket) {
            if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
            if (!ec) {
                Admit(std::move(socket));
                return Accept();
            }
            // Out of descriptors (or memory): accepting again at once would spin
            // until one is free; the waiting clients stay in the listen queue.
            pause.expires_after(std::chrono::milliseconds(50));
            pause.async_wait([this](error_code waited) {
                if (!waited) Accept();
            });
        });
    }

    void Admit(tcp::socket socket) {
        error_code ec;
        const tcp::endpoint remote = socket.remote_endpoint(ec);
        if (ec) return;
        std::string peer = remote.address().to_string();
        // Past its share the connection is closed unanswered: answering would cost
        // the server more than the client spent.
        if (!peers.Admit(peer)) return;
        ServeConnection(std::move(socket), std::move(peer), shared, tls ? &*tls : nullptr);
    }

    const HttpLimits limits;
    PeerTable peers;
    RateLimiter writes, hashes;
    std::optional<net::ssl::context> tls;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    std::size_t nextContext = 0;
    tcp::acceptor acceptor;
    net::steady_timer pause{acceptor.get_executor()};
    WorkPool storePool, hashPool;
    ListenerShared shared;
    std::atomic<bool> running = false, inRun = false;
};

HttpListener::HttpListener(const RouteTable& routes, const HttpLimits& limits, const std::string& tlsCert,
                           const std::string& tlsKey)
    : state_(std::make_unique<State>(routes, limits, tlsCert, tlsKey)) {}

// A listener destroyed while Run still serves (on a thread of its own) stops it
// and waits for Run to return: the event loops must not outlive their state.
HttpListener::~HttpListener() {
    Stop();
    while (state_->inRun) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int HttpListener::Bind(const std::string& host, int port, std::string& error) {
    error_code ec;
    tcp::resolver resolver(*state_->contexts.front());
    auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service,
                                  ec);
    tcp::acceptor& acceptor = state_->acceptor;
    if (!ec && found.empty()) ec = net::error::host_not_found;
    if (!ec) acceptor.open(found.begin()->endpoint().protocol(), ec);
    // SO_REUSEADDR only lets a restart bind past connections in TIME_WAIT; unlike
    // SO_REUSEPORT it never lets two listeners share a port.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(found.begin()->endpoint(), ec);
    // Many players start at once: a deep accept queue keeps a burst of clients flowing.
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        error_code ignored;
        acceptor.close(ignored);
        return -1;
    }
    return acceptor.local_endpoint().port();
}

bool HttpListener::Run() {
    if (!state_->acceptor.is_open()) return false;
    state_->inRun = true;
    state_->Accept();
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < state_->contexts.size(); ++i)
        threads.emplace_back([context = state_->contexts[i].get()] { Serve(*context); });
    state_->running = true;
    Serve(*state_->contexts.front());
    for (auto& thread : threads) thread.join();
    state_->running = false;
    state_->inRun = false; // the last touch of the state
    return true;
}

bool HttpListener::IsRunning() const { return state_->running; }

void HttpListener::Stop() {
    net::post(*state_->contexts.front(), [this] {
        error_code ignored;
        state_->acceptor.close(ignored);
    });
    for (auto& context : state_->contexts) context->stop();
}

} // namespace bakery
