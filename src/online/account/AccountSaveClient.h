#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/HttpResponse.h"
#include "platform/net/RequestHandle.h"
#include "platform/system/Result.h"

namespace bakery {

// One of the account's save copies as the server lists it.
struct AccountSnapshot {
    int64_t id = 0;
    int64_t playedSeconds = 0;
    int64_t level = 1;
    int64_t cashCents = 0;
    int64_t uploadedAt = 0; // seconds since the epoch
};

struct AccountSaveOutcome {
    enum Kind {
        Done,
        SignedOut,   // no session, or the server did not take its pass key (a newer one is on its way)
        Refused,     // the server will not keep this file (too large, not a sound save)
        Conflict,    // the account holds a newer copy than the one the upload was based on
        Unreachable, // network, a busy or failing server: worth another try later
    } kind = Done;
    std::string reason;
    int64_t snapshotId = 0;             // the upload's new copy
    std::vector<AccountSnapshot> saves; // the list, newest first
};

// The account's save services, posted with the signed-in session's fields. Each call
// answers once, on the main thread, through its callback (at once when nobody is
// signed in). Files are whole SQLite saves; they travel as Base64.
class AccountSaveClient {
public:
    using Done = std::function<void(const AccountSaveOutcome&)>;

    static bool SignedIn();
    // The signed-in account's number, 0 when none.
    static int32_t UserId();

    // `base`: the account copy this save last matched (0 for none); the server keeps
    // the file only while that is still the account's newest.
    static RequestHandle Upload(const std::string& file, int64_t base, Done done);
    static RequestHandle List(Done done);
    // Writes the copy to `file` (beside it first, then renamed into place).
    static RequestHandle Download(int64_t snapshotId, const std::string& file, Done done);

    // Key prefixes of the entries that belong to this machine, not to the game: the
    // device identities, the sign-in and the sync state. An upload leaves them out and
    // a restore keeps this machine's.
    static std::vector<std::string> MachineKeys();

    static Result<std::vector<AccountSnapshot>> ReadList(std::string_view body);
    // What an answer means, before its body is read.
    static AccountSaveOutcome Classify(const HttpResponse& response);
};

} // namespace bakery
