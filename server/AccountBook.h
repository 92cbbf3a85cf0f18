#pragma once
#include "PasswordHasher.h"
#include "ServerClock.h"
#include "platform/system/Result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bakery {

class ServerStore;

// How long an account is held after failed logins, and when it counts as in use.
struct AccountRules {
    int shortLimit = 5; // every this many failures in a row: a short lock
    int64_t shortLockSeconds = 120;
    int longLimit = 20; // this many in a row: the long lock
    int64_t longLockSeconds = 24 * 3600;
    // A session seen this recently on another device makes a login "occupied"; the
    // game checks its pass key every 120 seconds while it runs.
    int64_t occupiedSeconds = 150;
};

// The account rules on decoded values: logins with their status codes, pass-key
// checks that rotate the key each time, and logouts. The store keeps only the
// digest of the communication token each pass key makes (the token is the same
// cipher text every time for one key), so a stolen store yields no pass key.
class AccountBook {
public:
    AccountBook(ServerStore& store, std::string defaultKey, ServerClock clock = SystemSeconds, AccountRules rules = {});

    struct Login {
        std::string status; // "100" not found … "700" success
        int64_t userId = 0;
        std::string screenName, passKey;
    };
    Result<Login> SignIn(const std::string& email, const std::string& password, const std::string& deviceId,
                         const std::string& product);
    // A new pass key when the token is the one the last key made for this user,
    // device and product; nothing otherwise.
    Result<std::optional<std::string>> CheckPassKey(int64_t userId, const std::string& token,
                                                    const std::string& deviceId, const std::string& product);
    // True when the token is the one the current pass key makes; the key stays as it
    // is (the save services check, only the two-minute check renews).
    Result<bool> Verify(int64_t userId, const std::string& token, const std::string& deviceId,
                        const std::string& product) {
        return TokenMatches(userId, token, deviceId, product);
    }
    // True when the token was valid and the session is gone.
    Result<bool> SignOut(int64_t userId, const std::string& token, const std::string& deviceId,
                         const std::string& product);

    // The token the game builds from a pass key: userId|deviceId|product under the key.
    static Result<std::string> TokenFor(int64_t userId, const std::string& deviceId, const std::string& product,
                                        const std::string& passKey);

private:
    Result<std::string> IssuePassKey(int64_t userId, const std::string& deviceId, const std::string& product);
    Result<bool> TokenMatches(int64_t userId, const std::string& token, const std::string& deviceId,
                              const std::string& product);

    ServerStore& store_;
    std::string defaultKey_;
    ServerClock clock_;
    AccountRules rules_;
};

} // namespace bakery
