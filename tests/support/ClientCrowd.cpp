#include "support/ClientCrowd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bakery::test {

void ClientCrowd::Add(std::vector<std::string> pieces, std::chrono::milliseconds pause, std::uint32_t source) {
    Client client;
    client.source = source;
    client.pieces = std::move(pieces);
    client.pause = pause;
    clients_.push_back(std::move(client));
}

bool ClientCrowd::Run(int port, double limitSeconds) {
    // A crowd needs more descriptors than a shell's default soft limit of 1,024.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() +
                          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limitSeconds));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (Client& c : clients_) {
        c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (c.source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(c.source);
            (void)::bind(c.fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
        }
        // Non-blocking: the connection completes (or fails) while the crowd is polled.
        (void)::connect(c.fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        c.started = c.nextSend = Clock::now();
    }
    std::vector<pollfd> polled;
    std::vector<Client*> owners;
    char buffer[64 * 1024];
    while (Clock::now() < deadline) {
        polled.clear();
        owners.clear();
        const auto now = Clock::now();
        for (Client& c : clients_) {
            if (c.closed || c.fd < 0) continue;
            short events = POLLIN;
            if (c.nextPiece < c.pieces.size() && now >= c.nextSend) events |= POLLOUT;
            polled.push_back({c.fd, events, 0});
            owners.push_back(&c);
        }
        if (polled.empty()) break;
        ::poll(polled.data(), polled.size(), 10);
        for (std::size_t i = 0; i < polled.size(); ++i) {
            Client& c = *owners[i];
            if (polled[i].revents & POLLOUT) {
                const std::string& piece = c.pieces[c.nextPiece];
                // Pieces are small: one send takes all of one, or the client just tries again.
                if (::send(c.fd, piece.data(), piece.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(piece.size())) {
                    ++c.nextPiece;
                    c.nextSend = Clock::now() + c.pause;
                }
            }
            if (polled[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    c.response.append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    c.closed = true;
                    c.seconds = std::chrono::duration<double>(Clock::now() - c.started).count();
                    ::close(c.fd);
                    c.fd = -1;
                }
            }
        }
    }
    bool all = true;
    for (Client& c : clients_) {
        if (c.fd >= 0) ::close(c.fd);
        c.fd = -1;
        all = all && c.closed;
    }
    return all;
}

} // namespace bakery::test
