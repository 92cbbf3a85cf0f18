/*
 * Sends raw bytes through a TLS connection to the loopback address and collects the answer. It
 * follows the same pattern as RawHttp and shares its test for a whole answer. A failed connection
 * or handshake gives an empty string.
 */
#include "support/RawTls.h"

#include "support/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>

namespace bakery::test {

std::string RawTls::Exchange(int port, const std::string& request, double timeoutSeconds) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{static_cast<time_t>(timeoutSeconds), 0};
    // The socket is blocking and the deadline below is checked only between reads, so these limits
    // are what ends a handshake, read or write that stalls.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return {};
    }
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    SSL* tls = SSL_new(context);
    SSL_set_fd(tls, fd);
    std::string response;
    if (SSL_connect(tls) == 1) {
        for (std::size_t sent = 0; sent < request.size();) {
            const int n = SSL_write(tls, request.data() + sent,
                                    static_cast<int>(std::min<std::size_t>(request.size() - sent, 16384)));
            // A server may stop taking the request partway; whatever it answered is still read
            // below.
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        char buffer[4096];
        while (std::chrono::steady_clock::now() < deadline) {
            const int n = SSL_read(tls, buffer, sizeof buffer);
            if (n <= 0) break;
            response.append(buffer, static_cast<std::size_t>(n));
            if (RawHttp::IsComplete(response)) break;
        }
    }
    // SSL_set_fd leaves the descriptor with the caller, so freeing the session does not close it
    // and close is needed as well.
    SSL_free(tls);
    SSL_CTX_free(context);
    close(fd);
    return response;
}

} // namespace bakery::test
