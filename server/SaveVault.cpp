/*
 * Stores an account's saves in one SQL table and hands them back by account and id. Add is the
 * only method that needs several statements, so it runs them in a transaction that locks the
 * account, compares the newest id, inserts and prunes. The other methods run a single statement,
 * and each filters by the account, so an id alone never reaches another player's save.
 */
#include "SaveVault.h"

namespace bakery {

Status SaveVault::CreateTable() {
    auto made = db_.Run("CREATE TABLE IF NOT EXISTS save_snapshots (id " + std::string(db_.AutoIdColumn()) +
                        ", user_id BIGINT NOT NULL REFERENCES accounts(id), played_seconds BIGINT NOT NULL, "
                        "level INTEGER NOT NULL, cash_cents BIGINT NOT NULL, uploaded_at BIGINT NOT NULL, "
                        "bytes BIGINT NOT NULL, data TEXT NOT NULL)");
    if (!made) return Status::Fail(made.Error());
    // Serves the lookups by account, both for the newest id and for the list in id order.
    auto indexed = db_.Run("CREATE INDEX IF NOT EXISTS save_snapshots_user ON save_snapshots (user_id, id)");
    return indexed ? Status() : Status::Fail(indexed.Error());
}

Result<std::optional<int64_t>> SaveVault::Add(int64_t userId, int64_t base, const Summary& summary,
                                              const std::string& base64, int64_t now) {
    // Stays empty when the base does not match, which the caller sees as success without an id.
    std::optional<int64_t> id;
    Status done = db_.Transaction([&]() -> Status {
        // The account row is the lock: two servers adding for one player take turns,
        // so the pruning of one never sees half of the other's.
        auto account = db_.Run("SELECT id FROM accounts WHERE id = $1" + std::string(db_.LockRows()),
                               {SqlText(userId)});
        if (!account) return Status::Fail(account.Error());
        if (account->rows.empty()) return Status::Fail("no such account");
        auto newest = db_.Run("SELECT COALESCE(MAX(id), 0) FROM save_snapshots WHERE user_id = $1", {SqlText(userId)});
        if (!newest) return Status::Fail(newest.Error());
        // No saves count as 0, so a first upload needs base 0. With a newest id of 7, base 7 goes
        // on and base 5 ends here with nothing written.
        if (newest->rows.empty() || SqlNumber(newest->rows.front().front()) != base) return {};
        auto made = db_.Run("INSERT INTO save_snapshots (user_id, played_seconds, level, cash_cents, uploaded_at, "
                            "bytes, data) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
                            {SqlText(userId), SqlText(summary.playedSeconds), SqlText(summary.level),
                             SqlText(summary.cashCents), SqlText(now), SqlText(summary.bytes), base64});
        if (!made) return Status::Fail(made.Error());
        if (made->rows.empty()) return Status::Fail("no id came back");
        id = SqlNumber(made->rows.front().front());
        // Runs after the insert, so the new row counts among those kept: with saves 3 to 7 and a
        // new 8, save 3 goes.
        auto pruned = db_.Run("DELETE FROM save_snapshots WHERE user_id = $1 AND id NOT IN "
                              "(SELECT id FROM save_snapshots WHERE user_id = $1 ORDER BY id DESC LIMIT " +
                                  std::to_string(kKept) + ")",
                              {SqlText(userId)});
        return pruned ? Status() : Status::Fail(pruned.Error());
    });
    if (!done) return Result<std::optional<int64_t>>::Fail("cannot keep the save: " + done.Error());
    return id;
}

Result<std::vector<SaveVault::Summary>> SaveVault::List(int64_t userId) {
    using R = Result<std::vector<Summary>>;
    // The columns stand in the order of Summary's fields, which are filled by position below;
    // change both together. The data column is left out, so listing does not load the files.
    auto found = db_.Run("SELECT id, played_seconds, level, cash_cents, uploaded_at, bytes FROM save_snapshots "
                         "WHERE user_id = $1 ORDER BY id DESC",
                         {SqlText(userId)});
    if (!found) return R::Fail("cannot list the saves: " + found.Error());
    std::vector<Summary> out;
    for (const auto& row : found->rows)
        out.push_back({SqlNumber(row[0]), SqlNumber(row[1]), SqlNumber(row[2]), SqlNumber(row[3]), SqlNumber(row[4]),
                       SqlNumber(row[5])});
    return out;
}

Result<std::optional<std::string>> SaveVault::Fetch(int64_t userId, int64_t snapshotId) {
    using R = Result<std::optional<std::string>>;
    auto found = db_.Run("SELECT data FROM save_snapshots WHERE user_id = $1 AND id = $2",
                         {SqlText(userId), SqlText(snapshotId)});
    if (!found) return R::Fail("cannot read the save: " + found.Error());
    // A save that is gone or belongs to another account is an empty value, not a failure.
    if (found->rows.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(found->rows.front().front()));
}

Result<int64_t> SaveVault::Remove(int64_t userId, int64_t snapshotId) {
    // Only an id above 0 limits the delete to one row, so a caller must check an id before passing
    // it.
    auto gone = snapshotId > 0 ? db_.Run("DELETE FROM save_snapshots WHERE user_id = $1 AND id = $2",
                                         {SqlText(userId), SqlText(snapshotId)})
                               : db_.Run("DELETE FROM save_snapshots WHERE user_id = $1", {SqlText(userId)});
    if (!gone) return Result<int64_t>::Fail("cannot remove the saves: " + gone.Error());
    // Zero rows is still a success; the caller decides whether that means a missing save.
    return static_cast<int64_t>(gone->changed);
}

} // namespace bakery
