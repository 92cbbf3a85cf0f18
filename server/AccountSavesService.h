#pragma once
#include "AccountSaves.h"
#include "ServerStore.h"
#include "SaveVault.h"
#include "Service.h"
#include "TokenBucket.h"

#include <string>

namespace bakery {

// Puts the save services on the server's routes, beside the other account scripts
// (any number of leading slashes, as the game's addresses have).
class AccountSavesService : public Service {
public:
    // Uploads and downloads carry whole files and run the import check: a caller
    // gets a burst of kBurst, then one every kSecondsPerRequest.
    static constexpr double kBurst = 20;
    static constexpr double kSecondsPerRequest = 3;

    AccountSavesService(ServerStore& store, AccountBook& book, std::string defaultKey)
        : vault_(store.Database()), limit_(kBurst, 1 / kSecondsPerRequest),
          saves_(book, vault_, std::move(defaultKey), limit_) {}
    void Register(RouteTable& routes) override;

private:
    SaveVault vault_;
    TokenBucket limit_;
    AccountSaves saves_;
};

} // namespace bakery
