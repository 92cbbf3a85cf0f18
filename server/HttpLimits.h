#pragma once
#include <cstddef>

namespace bakery {

// How the listener holds its clients to account. Every field is a server option
// (see ServerOptions); the defaults suit the game's traffic: small forms, archives
// of a few MB, one player per address or a household behind one router.
struct HttpLimits {
    double headerSeconds = 10;         // from the connection (or the last answer) to a request's whole head
    double bodySeconds = 10;           // from the head to the whole body
    double sendSeconds = 30;           // for each piece of an answer to be taken by the client
    std::size_t headBytes = 16 * 1024; // request line and headers together
    std::size_t headLines = 100;       // header lines
    std::size_t targetBytes = 4096;    // the request target (path and query)
    std::size_t bodyBytes = 16 * 1024; // a body, unless the route allows more
    std::size_t connections = 10000;   // open at once, over all clients
    std::size_t peerConnections = 64;  // open at once from one address
    std::size_t peerWaiting = 16;      // from one address still sending a request head
    std::size_t workers = 0;           // threads serving connections; 0: one per core
    std::size_t storeWorkers = 8;      // threads running handlers that write the store
    std::size_t hashWorkers = 0;       // password hashes at once; 0: one per core
    std::size_t queuedJobs = 256;      // handlers waiting for one of those threads; more get 503
    // Per-address token buckets: requests per second, and the burst an idle address may spend.
    double writeRate = 5, writeBurst = 30;
    double hashRate = 0.5, hashBurst = 10;
};

} // namespace bakery
