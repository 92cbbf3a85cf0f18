#pragma once
#include <string>

namespace bakery {

// Limits every request carries. Defaults: 10 s to connect, 60 s for the whole
// exchange, so a dead server can never hold a scene forever.
struct HttpSettings {
    double connectTimeoutSeconds = 10.0;
    double totalTimeoutSeconds = 60.0;
    // Empty: "<product>/<version>" of this build. A request's own User-Agent header wins.
    std::string userAgent;
};

} // namespace bakery
