#pragma once
#include "SaveVault.h"
#include "ServerClock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bakery {

class AccountBook;
struct ServiceRequest;
struct ServiceResponse;

// The signed-in player's save snapshots: upload, list and download, each posted with
// the four fields of the pass-key check. The upload's body is the file itself, so its
// fields come as headers (HttpRequest::FieldHeader); the others are plain forms. Every one is
// authenticated by the token of the current pass key; a wrong or stale token and an
// unknown account get the same answer (403 "0"), so the services never tell whether
// an account exists.
//
//   upload   body: the file; + "base" (the copy the game last matched, 0 for
//            none)                              -> "1|" + snapshot id; 409 when the
//                                                  account's newest is not base
//   list                                        -> JSON {"saves": [...]}, newest first
//   download + "save_id"                        -> the file in Base64
class AccountSaves {
public:
    AccountSaves(AccountBook& book, SaveVault& vault, std::string defaultKey, ServerClock clock = SystemSeconds);

    void Upload(const ServiceRequest& request, ServiceResponse& response);
    void List(const ServiceRequest& request, ServiceResponse& response);
    void Download(const ServiceRequest& request, ServiceResponse& response);

private:
    // The account the request is signed for; 0 when it is not, and then the
    // response holds the refusal.
    int64_t Authenticate(const ServiceRequest& request, bool fromHeaders, const char* what, ServiceResponse& response);

    AccountBook& book_;
    SaveVault& vault_;
    std::string key_;
    ServerClock clock_;
};

} // namespace bakery
