#pragma once
#include "AccountBook.h"
#include "Service.h"

#include <string>

namespace bakery {

struct ServiceRequest;
struct ServiceResponse;

// The account scripts the game posts to: login (answered with an enciphered JSON
// object carrying the status code), the pass-key check every two minutes ("1|" and
// the next pass key enciphered, or "0") and logout ("1" or "0"). The game's
// addresses put two slashes before "AccountScripts", and a base address ending in
// "/" adds a third, so any number of leading slashes is taken.
class AccountService : public Service {
public:
    AccountService(AccountBook& book, std::string defaultKey);
    void Register(RouteTable& routes) override;

private:
    void Login(const ServiceRequest& request, ServiceResponse& response);
    void CheckPassKey(const ServiceRequest& request, ServiceResponse& response, bool logout);

    AccountBook& book_;
    std::string key_;
};

} // namespace bakery
