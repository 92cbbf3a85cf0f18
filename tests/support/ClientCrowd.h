#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bakery::test {

// Many raw HTTP clients on 127.0.0.1, all driven from one poll loop: each sends its
// request in pieces (a pause between pieces makes a slow client) and reads until
// the server closes. Run is bounded by its time limit whatever the server does.
class ClientCrowd {
public:
    struct Client {
        std::vector<std::string> pieces;
        std::chrono::milliseconds pause{0};
        std::uint32_t source = 0; // a 127.x.y.z address (host order) to connect from; 0: 127.0.0.1
        std::string response;
        bool closed = false; // the server ended the connection
        double seconds = 0;  // from connecting to the close
        int fd = -1;
        std::size_t nextPiece = 0;
        std::chrono::steady_clock::time_point started, nextSend;
    };

    void Add(std::vector<std::string> pieces, std::chrono::milliseconds pause = {}, std::uint32_t source = 0);
    // Connects every client and serves them until all are closed or the limit is up;
    // true when all were closed in time.
    bool Run(int port, double limitSeconds);
    const std::vector<Client>& Clients() const { return clients_; }

private:
    std::vector<Client> clients_;
};

} // namespace bakery::test
