#pragma once
#include "ServerClock.h"
#include "Service.h"

#include <string>

namespace bakery {

class ServerStore;

// Redeem codes: the game sends the code and its device id, both enciphered under
// the redeem key, and gets back one enciphered word: the code's reward on its first
// use (per code, or per device for per-device codes), "USED" after that, and
// "INVALID" for a code the store does not know.
class RedeemService : public Service {
public:
    static constexpr const char* kPath = "/scripts/redeem/process-code.php";
    // The reward words the game acts on; admin commands take no other.
    static bool IsRewardWord(const std::string& word);

    RedeemService(ServerStore& store, std::string redeemKey, ServerClock clock = SystemSeconds);
    void Register(RouteTable& routes) override;

private:
    ServerStore& store_;
    std::string key_;
    ServerClock clock_;
};

} // namespace bakery
