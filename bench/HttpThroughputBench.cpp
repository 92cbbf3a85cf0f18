/*
 * Drives a server over raw loopback sockets from many client threads and compares its throughput
 * and tail latency with an in-process one-answer server. Each registered case enters Measure,
 * which first prepares the store and processes through Servers, then starts StaticServer, then
 * calls Drive on each side in turn with the same client count. Drive gives every thread its own
 * KeptConnection and a callback that supplies the request text, so timing works the same for fixed
 * GETs and for freshly encrypted redeem posts. Per-thread results are merged after the join, and
 * Measure folds the rounds into the counters.
 */
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/PostgresInstance.h"
#include "server/ServerCipher.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

// Requests per second and the 99th percentile latency of bakery-server's time
// service and of redeem, at 1, 16 and 128 clients that each keep one connection
// and send the next request as soon as the answer is in; against the physical
// baseline in the same run, alternating: a minimal keep-alive cpp-httplib server
// (a thread per connection, TCP_NODELAY, a wide listen backlog) answering a
// static reply. Counters: rps and p99_ms of each, and the ratios (rps ratio above
// 0.5 and p99 ratio below 2 are the goal). The "three" cases spread the clients
// over three servers on one PostgreSQL store.
namespace {

using namespace bakery::test;
using Clock = std::chrono::steady_clock;

const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";

// The least a keep-alive HTTP server can do: one fixed answer.
class StaticServer {
public:
    // Setup order matters: the options and the route are set before the bind, and the constructor
    // returns once the accept loop is running, so clients can connect at once and the destructor
    // has a running loop to stop.
    explicit StaticServer(std::size_t threads) {
        // A kept connection occupies its pool thread until it closes, so the pool must be at least
        // as large as the number of clients or some would wait unanswered. The library takes
        // ownership of the returned pool.
        server_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
        server_.set_tcp_nodelay(true);
        // Together with the 30 s timeout this keeps the server from closing a connection in the
        // middle of a one-second run.
        server_.set_keep_alive_max_count(1'000'000);
        server_.set_keep_alive_timeout(30);
        // This callback replaces the library's default, so the default options are applied by
        // hand. It also keeps the listening socket, which the second listen() call after the bind
        // needs to widen the backlog for 128 clients connecting together.
        server_.set_socket_options([this](socket_t sock) {
            httplib::default_socket_options(sock);
            socket_ = sock;
        });
        server_.Get("/static", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1800000000", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ::listen(socket_, SOMAXCONN);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StaticServer() {
        // The thread sits in listen_after_bind until stop() ends it, so joining first would hang.
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    httplib::Server server_;
    int socket_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// One kept connection that sends a request and reads its answer (by Content-Length).
class KeptConnection {
public:
    explicit KeptConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~KeptConnection() { Close(); }
    // Sends one request and blocks until its whole answer is in the buffer; true means status 200.
    // A failed connect, a short send, a closed peer or an answer without a length gives false,
    // after which Drive gives up the connection.
    bool Exchange(const std::string& request) {
        if (fd_ < 0) return false;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the whole benchmark.
        if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            return false;
        for (;;) {
            const std::size_t end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                // Leaving out the first letter lets one search match either case of it. A match
                // past the end of the headers lies in the body and does not count.
                std::size_t at = buffer_.find("ontent-Length: ");
                if (at == std::string::npos || at > end) at = buffer_.find("ontent-length: ");
                if (at == std::string::npos || at > end) return false;
                // The searched text is 15 characters long, so the digits start at + 15. With the
                // headers ending at 100 and a length of 10, the answer is complete at 100 + 4 + 10
                // = 114 bytes; until then the loop reads more.
                const std::size_t length = std::strtoull(buffer_.c_str() + at + 15, nullptr, 10);
                if (buffer_.size() >= end + 4 + length) {
                    const bool ok = buffer_.compare(0, 12, "HTTP/1.1 200") == 0;
                    // Removes just this answer, so the next call starts its search at the next
                    // status line.
                    buffer_.erase(0, end + 4 + length);
                    return ok;
                }
            }
            char chunk[16384];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the socket as closed, so a second Close does nothing and Exchange fails at once.
        fd_ = -1;
    }
    int fd_ = -1;
    std::string buffer_;
};

struct Load {
    double rps = 0, p99Ms = 0;
    long failures = 0;
};

// `clients` threads for `seconds`, each on its own kept connection to one of the ports.
Load Drive(const std::vector<int>& ports, int clients, double seconds,
           const std::function<std::string(int client, long n)>& request) {
    // Each thread writes to its own slot, so no lock is needed; the slots are read after the join.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<long> failures(static_cast<std::size_t>(clients));
    std::atomic<bool> go = false, stop = false;
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            // Clients are dealt out in turn: 16 clients on three ports make 6, 5 and 5. Connecting
            // comes before the wait for `go` and is not part of any latency.
            KeptConnection connection(ports[static_cast<std::size_t>(c) % ports.size()]);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            mine.reserve(1 << 16);
            while (!go) std::this_thread::yield();
            for (long n = 0; !stop; ++n) {
                // Built before the clock starts, so the cost of encrypting a redeem request lowers
                // the request rate but not the measured latency.
                const std::string text = request(c, n);
                const auto started = Clock::now();
                if (!connection.Exchange(text)) {
                    // A client stops at its first failure, so `failures` counts at most one per
                    // client in a run.
                    ++failures[static_cast<std::size_t>(c)];
                    break;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            }
        });
    go = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // Read between requests: one already sent is still finished and counted before its thread
    // ends.
    stop = true;
    for (auto& thread : threads) thread.join();
    std::vector<double> all;
    Load load;
    for (std::size_t c = 0; c < latencies.size(); ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        load.failures += failures[c];
    }
    if (all.empty()) return load;
    std::sort(all.begin(), all.end());
    load.rps = double(all.size()) / seconds;
    // With 1000 latencies this is index 990 of the sorted list, the tenth largest; with 50 it is
    // index 49, the largest.
    load.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return load;
}

std::string Get(const std::string& path) { return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

// Escapes the three base64 characters that have a meaning in a form body, where a bare + would be
// read as a space: "a+b=" becomes "a%2Bb%3D". Other characters pass unchanged, so it does not suit
// arbitrary text.
std::string Encoded(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '+') out += "%2B";
        else if (c == '/') out += "%2F";
        else if (c == '=') out += "%3D";
        else out += c;
    }
    return out;
}

// Client and request number together give each request of one Drive call its own device id, which
// matters because the code is added per device.
std::string RedeemRequest(int client, long n) {
    const std::string device = "bench-" + std::to_string(client) + "-" + std::to_string(n);
    const std::string body = "device_id=" + Encoded(*bakery::ServerCipher::Encrypt(device, kRedeemKey)) +
                             "&code=" + Encoded(*bakery::ServerCipher::Encrypt("BENCH", kRedeemKey));
    return "POST /scripts/redeem/process-code.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Three servers on one fresh PostgreSQL database, or one on a SQLite file.
struct Servers {
    // Declared first and so destroyed last, after the processes whose SQLite file lies in it.
    TempDir dir;
    std::vector<std::unique_ptr<ServerProcess>> processes;
    std::vector<int> ports;
    std::string problem;

    explicit Servers(bool three) {
        std::vector<std::string> store = {"--store", (dir.Path() / "store.sqlite").string()};
        if (three) {
            PostgresInstance* postgres = PostgresInstance::Shared();
            if (!postgres) {
                problem = "no PostgreSQL: " + PostgresInstance::Problem();
                return;
            }
            store = {"--database", postgres->NewDatabase()};
        }
        std::vector<std::string> add = {BAKERY_BINARY_DIR "/bakery-server", "code-add", "ADD_MONEY_100",
                                        "--per-device"};
        add.insert(add.end(), store.begin(), store.end());
        std::string line;
        for (const auto& word : add) line += "'" + word + "' ";
        // The code goes in on standard input and must be the same text RedeemRequest encrypts. It
        // is added before the servers start, and to the store they will use. The pipeline's exit
        // status is that of its last command, code-add.
        if (std::system(("echo BENCH | " + line + ">/dev/null").c_str()) != 0) problem = "code-add failed";
        for (int i = 0; i < (three ? 3 : 1); ++i) {
            std::vector<std::string> args = {"--port", "0"};
            args.insert(args.end(), store.begin(), store.end());
            processes.push_back(std::make_unique<ServerProcess>(args));
            ports.push_back(processes.back()->Port());
        }
    }
};

void Measure(benchmark::State& state, bool redeem, bool three) {
    const int clients = static_cast<int>(state.range(0));
    Servers servers(three);
    if (!servers.problem.empty()) {
        state.SkipWithError(servers.problem.c_str());
        return;
    }
    // One thread per client plus eight spare.
    StaticServer baseline(static_cast<std::size_t>(clients) + 8);
    const std::string time = Get("/scripts/universal/gettime.php"), fixed = Get("/static");
    Load ours, base;
    for (auto _ : state) {
        // Alternating halves, so both see the same machine.
        for (int round = 0; round < 2; ++round) {
            Load b = Drive({baseline.Port()}, clients, 1.0, [&](int, long) { return fixed; });
            Load o = Drive(servers.ports, clients, 1.0,
                           redeem ? std::function<std::string(int, long)>(RedeemRequest)
                                  : std::function<std::string(int, long)>([&](int, long) { return time; }));
            // The rate is the mean of the two rounds and the p99 the worse one: 1000 and 1200 rps
            // give 1100, 3 and 5 ms give 5. The halving assumes one iteration, as registered
            // below; more would add up the rates.
            base.rps += b.rps / 2;
            base.p99Ms = std::max(base.p99Ms, b.p99Ms);
            ours.rps += o.rps / 2;
            ours.p99Ms = std::max(ours.p99Ms, o.p99Ms);
            ours.failures += o.failures;
        }
    }
    state.counters["rps"] = ours.rps;
    state.counters["p99_ms"] = ours.p99Ms;
    state.counters["base_rps"] = base.rps;
    state.counters["base_p99_ms"] = base.p99Ms;
    state.counters["rps_ratio"] = base.rps > 0 ? ours.rps / base.rps : 0;
    state.counters["p99_ratio"] = base.p99Ms > 0 ? ours.p99Ms / base.p99Ms : 0;
    state.counters["failures"] = double(ours.failures);
}

void BM_TimeServiceKeptAlive(benchmark::State& state) { Measure(state, false, false); }
void BM_RedeemKeptAlive(benchmark::State& state) { Measure(state, true, false); }
void BM_TimeServiceThreeServersOnePostgres(benchmark::State& state) { Measure(state, false, true); }
void BM_RedeemThreeServersOnePostgres(benchmark::State& state) { Measure(state, true, true); }

// 1, 16 and 128 clients of each, one iteration (each already alternates the two servers).
const bool kRegistered = [] {
    using Function = void (*)(benchmark::State&);
    for (auto [name, function] : {std::pair<const char*, Function>{"BM_TimeServiceKeptAlive", BM_TimeServiceKeptAlive},
                                  {"BM_RedeemKeptAlive", BM_RedeemKeptAlive},
                                  {"BM_TimeServiceThreeServersOnePostgres", BM_TimeServiceThreeServersOnePostgres},
                                  {"BM_RedeemThreeServersOnePostgres", BM_RedeemThreeServersOnePostgres}})
        benchmark::RegisterBenchmark(name, function)
            ->Arg(1)
            ->Arg(16)
            ->Arg(128)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

} // namespace
