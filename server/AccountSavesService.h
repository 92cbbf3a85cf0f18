#pragma once
#include "AccountSaves.h"
#include "ServerStore.h"
#include "SaveVault.h"
#include "Service.h"

#include <string>

namespace bakery {

// Puts the save services on the server's routes, beside the other account scripts
// (any number of leading slashes, as the game's addresses have).
class AccountSavesService : public Service {
public:
    AccountSavesService(ServerStore& store, AccountBook& book, std::string defaultKey)
        : vault_(store.Database()), saves_(book, vault_, std::move(defaultKey)) {}
    void Register(RouteTable& routes) override;

private:
    SaveVault vault_;
    AccountSaves saves_;
};

} // namespace bakery
