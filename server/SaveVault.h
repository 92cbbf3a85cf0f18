#pragma once
#include "SqlDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// The save snapshots the game sends for a signed-in player, kept per account: the
// newest kKept of each, older ones removed in the same transaction that adds one, so
// a reader never sees more or loses the newest good one to a half-done upload.
// The file travels and is kept as Base64 text, the one value type both dialects share.
class SaveVault {
public:
    static constexpr size_t kKept = 5;

    explicit SaveVault(SqlDatabase& db) : db_(db) {}
    Status CreateTable();

    // What the list shows of a snapshot, read from the file when it came in.
    struct Summary {
        int64_t id = 0;
        int64_t playedSeconds = 0;
        int64_t level = 1;
        int64_t cashCents = 0;
        int64_t uploadedAt = 0;
        int64_t bytes = 0;
    };

    // The new snapshot's id; nothing when the account's newest is not `base` (the
    // copy the uploader last matched, 0 for none): then another machine sent one
    // since, and adding this one would hide it.
    Result<std::optional<int64_t>> Add(int64_t userId, int64_t base, const Summary& summary, const std::string& base64,
                                       int64_t now);
    // Newest first.
    Result<std::vector<Summary>> List(int64_t userId);
    // The file as Base64, when that account holds that snapshot.
    Result<std::optional<std::string>> Fetch(int64_t userId, int64_t snapshotId);
    // One snapshot (snapshotId > 0) or all of the account's (0); how many went.
    Result<int64_t> Remove(int64_t userId, int64_t snapshotId);

private:
    SqlDatabase& db_;
};

} // namespace bakery
