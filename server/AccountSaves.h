#pragma once
#include "SaveVault.h"
#include "ServerClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bakery {

class AccountBook;
class TokenBucket;

// A posted form as the save services see it, whatever carried it: the fields in the
// order they came, and who sent it (the address, for the rate limit).
struct PostedForm {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string caller;
    // The value when the field came exactly once and is at most maxLength long.
    std::optional<std::string> Single(const std::string& name, size_t maxLength) const;
};

struct ServiceAnswer {
    int status = 200;
    std::string body;
};

// The signed-in player's save snapshots: upload, list and download, each posted with
// the four fields of the pass-key check (the upload as multipart/form-data, since it
// carries a whole file; the others as plain forms). Every one is authenticated by the token of
// the current pass key; a wrong or stale token and an unknown account get the same
// answer (403 "0"), so the services never tell whether an account exists.
//
//   upload   + "save" (the file), "base" (the copy the game last matched,
//            0 for none)                        -> "1|" + snapshot id; 409 when the
//                                                  account's newest is not base
//   list                                        -> JSON {"saves": [...]}, newest first
//   download + "save_id"                        -> the file in Base64
class AccountSaves {
public:
    AccountSaves(AccountBook& book, SaveVault& vault, std::string defaultKey, TokenBucket& limit,
                 ServerClock clock = SystemSeconds);

    ServiceAnswer Upload(const PostedForm& form);
    ServiceAnswer List(const PostedForm& form);
    ServiceAnswer Download(const PostedForm& form);

private:
    // The account the form is signed for; an answer instead when it is not.
    struct Caller {
        int64_t userId = 0;
        std::optional<ServiceAnswer> refusal;
    };
    Caller Authenticate(const PostedForm& form, const char* what);

    AccountBook& book_;
    SaveVault& vault_;
    std::string key_;
    TokenBucket& limit_;
    ServerClock clock_;
};

} // namespace bakery
