#include "SaveVault.h"

namespace bakery {
namespace {

std::string Text(int64_t value) { return std::to_string(value); }

int64_t Number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

} // namespace

Status SaveVault::CreateTable() {
    auto made = db_.Run("CREATE TABLE IF NOT EXISTS save_snapshots (id " + std::string(db_.AutoIdColumn()) +
                        ", user_id BIGINT NOT NULL REFERENCES accounts(id), played_seconds BIGINT NOT NULL, "
                        "level INTEGER NOT NULL, cash_cents BIGINT NOT NULL, uploaded_at BIGINT NOT NULL, "
                        "bytes BIGINT NOT NULL, data TEXT NOT NULL)");
    if (!made) return Status::Fail(made.Error());
    auto indexed = db_.Run("CREATE INDEX IF NOT EXISTS save_snapshots_user ON save_snapshots (user_id, id)");
    return indexed ? Status() : Status::Fail(indexed.Error());
}

Result<std::optional<int64_t>> SaveVault::Add(int64_t userId, int64_t base, const Summary& summary,
                                              const std::string& base64, int64_t now) {
    std::optional<int64_t> id;
    Status done = db_.Transaction([&]() -> Status {
        // The account row is the lock: two servers adding for one player take turns,
        // so the pruning of one never sees half of the other's.
        auto account = db_.Run("SELECT id FROM accounts WHERE id = $1" + std::string(db_.LockRows()), {Text(userId)});
        if (!account) return Status::Fail(account.Error());
        if (account->rows.empty()) return Status::Fail("no such account");
        auto newest = db_.Run("SELECT COALESCE(MAX(id), 0) FROM save_snapshots WHERE user_id = $1", {Text(userId)});
        if (!newest) return Status::Fail(newest.Error());
        if (newest->rows.empty() || Number(newest->rows.front().front()) != base) return {};
        auto made = db_.Run("INSERT INTO save_snapshots (user_id, played_seconds, level, cash_cents, uploaded_at, "
                            "bytes, data) VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
                            {Text(userId), Text(summary.playedSeconds), Text(summary.level), Text(summary.cashCents),
                             Text(now), Text(summary.bytes), base64});
        if (!made) return Status::Fail(made.Error());
        if (made->rows.empty()) return Status::Fail("no id came back");
        id = Number(made->rows.front().front());
        auto pruned = db_.Run("DELETE FROM save_snapshots WHERE user_id = $1 AND id NOT IN "
                              "(SELECT id FROM save_snapshots WHERE user_id = $1 ORDER BY id DESC LIMIT " +
                                  std::to_string(kKept) + ")",
                              {Text(userId)});
        return pruned ? Status() : Status::Fail(pruned.Error());
    });
    if (!done) return Result<std::optional<int64_t>>::Fail("cannot keep the save: " + done.Error());
    return id;
}

Result<std::vector<SaveVault::Summary>> SaveVault::List(int64_t userId) {
    using R = Result<std::vector<Summary>>;
    auto found = db_.Run("SELECT id, played_seconds, level, cash_cents, uploaded_at, bytes FROM save_snapshots "
                         "WHERE user_id = $1 ORDER BY id DESC",
                         {Text(userId)});
    if (!found) return R::Fail("cannot list the saves: " + found.Error());
    std::vector<Summary> out;
    for (const auto& row : found->rows)
        out.push_back({Number(row[0]), Number(row[1]), Number(row[2]), Number(row[3]), Number(row[4]), Number(row[5])});
    return out;
}

Result<std::optional<std::string>> SaveVault::Fetch(int64_t userId, int64_t snapshotId) {
    using R = Result<std::optional<std::string>>;
    auto found = db_.Run("SELECT data FROM save_snapshots WHERE user_id = $1 AND id = $2",
                         {Text(userId), Text(snapshotId)});
    if (!found) return R::Fail("cannot read the save: " + found.Error());
    if (found->rows.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(found->rows.front().front()));
}

Result<int64_t> SaveVault::Remove(int64_t userId, int64_t snapshotId) {
    auto gone = snapshotId > 0 ? db_.Run("DELETE FROM save_snapshots WHERE user_id = $1 AND id = $2",
                                         {Text(userId), Text(snapshotId)})
                               : db_.Run("DELETE FROM save_snapshots WHERE user_id = $1", {Text(userId)});
    if (!gone) return Result<int64_t>::Fail("cannot remove the saves: " + gone.Error());
    return static_cast<int64_t>(gone->changed);
}

} // namespace bakery
