#pragma once
#include "HttpLimits.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bakery {

// The connections of each client address: how many are open and how many are
// still sending a request head. One address can then hold only its share of the
// server, whatever it opens.
class PeerTable {
public:
    explicit PeerTable(const HttpLimits& limits) : limits_(limits) {}

    // A new connection, counted as waiting for its head; false (nothing counted)
    // when its address, or the server, has no room for it.
    bool Admit(const std::string& peer);
    void SetWaiting(const std::string& peer, bool waiting);
    void Release(const std::string& peer, bool waiting);
    std::size_t Open() const;

private:
    struct Counts {
        std::size_t open = 0, waiting = 0;
    };
    const HttpLimits limits_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Counts> peers_;
    std::size_t open_ = 0;
};

} // namespace bakery
