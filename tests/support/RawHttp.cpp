/*
 * Talks HTTP over plain loopback sockets, sending the caller's bytes untouched. Exchange is
 * ExchangeFrom with the usual loopback source address, and ExchangeFrom reads until IsComplete is
 * satisfied, the peer closes or the time runs out. What has arrived by then is returned, so a
 * timeout can yield a partial answer.
 */
#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace bakery::test {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

bool RawHttp::IsComplete(const std::string& response) {
    const size_t end = response.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::string head = response.substr(0, end);
    // Header names are case-insensitive, so the search runs on a lowered copy of the head; the
    // body is left out of it.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = head.find("\r\ncontent-length:");
    if (at == std::string::npos) return false;
    // 17 is the length of the searched text with its line break; strtoull skips the blank after
    // the colon.
    const size_t length = std::strtoull(head.c_str() + at + 17, nullptr, 10);
    // The 4 is the blank line's two line breaks. With the head ending at 40 and a length of 10, 54
    // bytes are enough.
    return response.size() >= end + 4 + length;
}

std::string RawHttp::Exchange(int port, const std::string& request, double timeoutSeconds) {
    return ExchangeFrom(INADDR_LOOPBACK, port, request, timeoutSeconds);
}

std::string RawHttp::ExchangeFrom(std::uint32_t source, int port, const std::string& request, double timeoutSeconds) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    // Port 0 lets the system choose the local port, so only the source address is fixed.
    sockaddr_in from = Loopback(0);
    from.sin_addr.s_addr = htonl(source);
    (void)bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in address = Loopback(port);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program. Reading still follows, as the server may have answered
        // early.
        ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string response;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Waits in slices of 50 ms so that the deadline is looked at again even when nothing
        // arrives.
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        response.append(buffer, static_cast<size_t>(n));
        if (IsComplete(response)) break;
    }
    close(fd);
    return response;
}

int RawHttp::StatusOf(const std::string& response) {
    // "HTTP/1.1 404 Not Found"
    if (response.rfind("HTTP/", 0) != 0) return 0;
    size_t space = response.find(' ');
    if (space == std::string::npos) return 0;
    return std::atoi(response.c_str() + space + 1);
}

int RawHttp::ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // Port 0, which nothing listens on either, when the system gives none.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        address.sin_port = 0;
    close(fd);
    return ntohs(address.sin_port);
}

} // namespace bakery::test
