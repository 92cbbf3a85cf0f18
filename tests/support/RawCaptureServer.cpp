/*
 * Takes connections one at a time on a background thread, reads each request to the end of its
 * body, stores it and sends a fixed reply. The destructor raises stopping_, which both loops check
 * between short polls, and joins the thread before closing the listener. The stored requests are
 * shared with the test under mutex_.
 */
#include "support/RawCaptureServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <strings.h>

namespace bakery::test {
namespace {

// Content-Length of a request whose header block is complete, 0 when absent.
size_t ContentLength(const std::string& head) {
    // The search begins at the first line break, so the request line itself is never taken for a
    // header.
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (strncasecmp(head.c_str() + at, "Content-Length:", 15) == 0)
            return std::strtoul(head.c_str() + at + 15, nullptr, 10);
    }
    return 0;
}

} // namespace

RawCaptureServer::RawCaptureServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0)
        return;
    // Bound to port 0, the socket gets its number from the system, which has to be asked for it.
    // If binding or listening failed, port_ stays 0 and no thread runs.
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

RawCaptureServer::~RawCaptureServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

std::vector<std::string> RawCaptureServer::Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
}

void RawCaptureServer::Serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        Answer(client);
        close(client);
    }
}

void RawCaptureServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    while (!stopping_) {
        pollfd p{client, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        if (headEnd == std::string::npos) headEnd = request.find("\r\n\r\n");
        // With headEnd at 50 and a Content-Length of 5, the request is whole at 50 + 4 + 5 = 59
        // bytes.
        if (headEnd != std::string::npos &&
            request.size() >= headEnd + 4 + ContentLength(request.substr(0, headEnd + 2)))
            break;
    }
    {
        // Stored before the reply is sent, so a client that has its answer will find its request
        // listed.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    static const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
}

} // namespace bakery::test
