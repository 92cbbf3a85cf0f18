#pragma once
#include <cstddef>
#include <string>

namespace bakery {

// Limits every request carries. Defaults: 3 s to connect (a server that answers at
// all does so at once), 20 s for the whole exchange, so a dead server never holds a
// scene for long; and a body limit, so no answer can take all the memory.
struct HttpSettings {
    double connectTimeoutSeconds = 3.0;
    double totalTimeoutSeconds = 20.0;
    std::size_t maxBodyBytes = std::size_t(256) << 20;
    // Empty: "<product>/<version>" of this build. A request's own User-Agent header wins.
    std::string userAgent;
    // Trusted certificates in one PEM file instead of the system's (a maker's own
    // certificate authority); empty: the system's.
    std::string caFile;
};

} // namespace bakery
