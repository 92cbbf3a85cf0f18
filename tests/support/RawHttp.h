#pragma once
#include <cstdint>
#include <string>

namespace bakery::test {

// Byte-exact HTTP from the test's side, for requests a well-behaved client would
// tidy up (dot segments, odd escapes) and for ports known to be closed.
class RawHttp {
public:
    // Sends request as given to 127.0.0.1:port and returns everything read until the
    // server closes or one whole answer with a Content-Length is in; empty when the
    // connection fails.
    static std::string Exchange(int port, const std::string& request, double timeoutSeconds = 5.0);
    // The same from a local address of the loopback net (127.x.y.z, host order), so a
    // test can be several clients' addresses.
    static std::string ExchangeFrom(std::uint32_t source, int port, const std::string& request,
                                    double timeoutSeconds = 5.0);
    // One whole answer with a Content-Length is in (a kept-alive connection stays open after it).
    static bool IsComplete(const std::string& response);
    // The status code of a raw response, 0 when there is none.
    static int StatusOf(const std::string& response);
    // A port on 127.0.0.1 that was free a moment ago and has nothing listening.
    static int ClosedPort();
};

} // namespace bakery::test
