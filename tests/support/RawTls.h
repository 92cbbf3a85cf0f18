#pragma once
#include <string>

namespace bakery::test {

// Byte-exact HTTP over TLS from the test's side (the certificate is not checked):
// the requests a hostile client sends, which no well-behaved library would.
class RawTls {
public:
    // Sends request to 127.0.0.1:port after the handshake, as far as the server takes
    // it, and returns what was read until the server closes or one whole answer is in.
    static std::string Exchange(int port, const std::string& request, double timeoutSeconds = 5.0);
};

} // namespace bakery::test
