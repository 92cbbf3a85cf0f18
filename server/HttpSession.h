#pragma once
#include "HttpLimits.h"
#include "PeerTable.h"
#include "RateLimiter.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <string>

namespace bakery {

class RouteTable;
class WorkPool;

// What every connection of one listener shares.
struct ListenerShared {
    const RouteTable& routes;
    const HttpLimits limits;
    PeerTable& peers;
    RateLimiter& writes;
    RateLimiter& hashes;
    WorkPool& storePool;
    WorkPool& hashPool;
};

// One accepted connection, served until it closes: requests in turn (keep-alive),
// each under deadlines for its head, its body and every piece of its answer, held
// to the same limits over plain TCP and TLS. The peer's place in PeerTable must be
// taken already; the session gives it back when it ends.
void ServeConnection(boost::asio::ip::tcp::socket socket, std::string peer, ListenerShared& shared,
                     boost::asio::ssl::context* tls);

} // namespace bakery
