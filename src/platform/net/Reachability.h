#pragma once
#include <optional>

namespace bakery {

// Whether the device could reach a network at all: some interface other than
// loopback is up, running and has an address. Says nothing about any one server.
class Reachability {
public:
    static bool IsNetworkReachable();
    // Tests pin the answer; nullopt asks the system again.
    static void Force(std::optional<bool> reachable);
};

} // namespace bakery
