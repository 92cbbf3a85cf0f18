#pragma once
#include "PasswordHasher.h"
#include "ServerClock.h"
#include "Service.h"

#include <string>

namespace bakery {

class ServerStore;

// The account web pages the game opens in the browser: the join page (a form that
// makes an unverified account), the verify page and the forgotten-password page.
// Verification itself is an admin command: the maker checks the address.
class AccountPages : public Service {
public:
    static constexpr const char* kJoinPath = "/account/join/";
    static constexpr const char* kVerifyPath = "/account/verify.php";
    static constexpr const char* kForgotPath = "/account/forgot/";

    AccountPages(ServerStore& store, const PasswordHasher& hasher, ServerClock clock = SystemSeconds);
    void Register(RouteTable& routes) override;

    // What a new account must satisfy; the reason it does not, or empty.
    static std::string CheckNewAccount(const std::string& email, const std::string& screenName,
                                       const std::string& password);

private:
    ServerStore& store_;
    const PasswordHasher& hasher_;
    ServerClock clock_;
};

} // namespace bakery
