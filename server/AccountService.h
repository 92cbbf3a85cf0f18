#pragma once
#include "AccountBook.h"
#include "Service.h"

#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace bakery {

// The account scripts the game posts to: login (answered with an enciphered JSON
// object carrying the status code), the pass-key check every two minutes ("1|" and
// the next pass key enciphered, or "0") and logout ("1" or "0"). The game's
// addresses put two slashes before "AccountScripts", and a base address ending in
// "/" adds a third, so any number of leading slashes is taken.
class AccountService : public Service {
public:
    AccountService(AccountBook& book, std::string defaultKey);
    void Register(httplib::Server& server) override;

private:
    void Login(const httplib::Request& request, httplib::Response& response);
    void CheckPassKey(const httplib::Request& request, httplib::Response& response, bool logout);

    AccountBook& book_;
    std::string key_;
};

} // namespace bakery
