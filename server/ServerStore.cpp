#include "ServerStore.h"

#include "PasswordHasher.h"
#include "PostgresDatabase.h"
#include "SaveVault.h"
#include "SqliteDatabase.h"

#include <algorithm>
#include <cctype>

namespace bakery {
namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// from 0x80 up are where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

template <typename T>
Result<T> Failed(const std::string& what, const std::string& why) {
    return Result<T>::Fail(what + ": " + why);
}

} // namespace

Result<std::unique_ptr<ServerStore>> ServerStore::Open(const std::string& sqlitePath,
                                                       const std::string& postgresConnection) {
    using R = Result<std::unique_ptr<ServerStore>>;
    auto db = postgresConnection.empty() ? SqliteDatabase::Open(sqlitePath)
                                         : PostgresDatabase::Open(postgresConnection);
    if (!db) return R::Fail(db.Error());
    auto store = std::make_unique<ServerStore>(std::move(*db));
    if (Status made = store->CreateTables(); !made) return R::Fail("cannot create the store's tables: " + made.Error());
    return store;
}

Status ServerStore::CreateTables() {
    const std::string id(db_->AutoIdColumn());
    const std::string tables[] = {
        "CREATE TABLE IF NOT EXISTS redeem_codes (code_hash TEXT PRIMARY KEY, reward TEXT NOT NULL, "
        "per_device INTEGER NOT NULL, created BIGINT NOT NULL)",
        // claim is the device digest for per-device codes and "" for single-use ones.
        "CREATE TABLE IF NOT EXISTS redemptions (code_hash TEXT NOT NULL REFERENCES redeem_codes(code_hash), "
        "claim TEXT NOT NULL, redeemed_at BIGINT NOT NULL, PRIMARY KEY (code_hash, claim))",
        "CREATE TABLE IF NOT EXISTS level_players (id " + id + ", created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS level_reports (player_id BIGINT NOT NULL REFERENCES level_players(id), "
        "level INTEGER NOT NULL, money_cents BIGINT NOT NULL, reported_at BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS accounts (id " + id +
            ", email TEXT NOT NULL UNIQUE, "
            "screen_name TEXT NOT NULL, password_hash TEXT NOT NULL, verified INTEGER NOT NULL, "
            "failed_count INTEGER NOT NULL DEFAULT 0, locked_until BIGINT NOT NULL DEFAULT 0, created BIGINT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS sessions (user_id BIGINT PRIMARY KEY REFERENCES accounts(id), "
        "device_hash TEXT NOT NULL, product TEXT NOT NULL, token_hash TEXT NOT NULL, last_seen BIGINT NOT NULL)",
    };
    for (const std::string& sql : tables)
        if (auto done = db_->Run(sql); !done) return Status::Fail(done.Error());
    return SaveVault(*db_).CreateTable();
}

Status ServerStore::AddCode(const std::string& code, const std::string& reward, bool perDevice, int64_t now) {
    auto done = db_->Run("INSERT INTO redeem_codes (code_hash, reward, per_device, created) VALUES ($1, $2, $3, $4) "
                         "ON CONFLICT DO NOTHING",
                         {PasswordHasher::Sha256Hex(code), reward, perDevice ? "1" : "0", SqlText(now)});
    if (!done) return Status::Fail("cannot add the code: " + done.Error());
    if (done->changed == 0) return Status::Fail("that code exists already");
    return {};
}

Result<ServerStore::Redemption> ServerStore::Redeem(const std::string& code, const std::string& deviceId, int64_t now) {
    const std::string codeHash = PasswordHasher::Sha256Hex(code);
    auto found = db_->Run("SELECT reward, per_device FROM redeem_codes WHERE code_hash = $1", {codeHash});
    if (!found) return Failed<Redemption>("cannot look up the code", found.Error());
    Redemption outcome;
    if (found->rows.empty()) return outcome;
    const auto& row = found->rows.front();
    const std::string claim = row[1] == "1" ? PasswordHasher::Sha256Hex(deviceId) : "";
    auto claimed = db_->Run("INSERT INTO redemptions (code_hash, claim, redeemed_at) VALUES ($1, $2, $3) "
                            "ON CONFLICT DO NOTHING",
                            {codeHash, claim, SqlText(now)});
    if (!claimed) return Failed<Redemption>("cannot claim the code", claimed.Error());
    outcome.kind = claimed->changed == 1 ? Redemption::Granted : Redemption::Used;
    if (outcome.kind == Redemption::Granted) outcome.reward = row[0];
    return outcome;
}

Result<int64_t> ServerStore::ReportLevel(int64_t playerId, int level, int64_t moneyCents, int64_t now) {
    int64_t id = 0;
    Status done = db_->Transaction([&]() -> Status {
        if (playerId > 0) {
            auto known = db_->Run("SELECT id FROM level_players WHERE id = $1", {SqlText(playerId)});
            if (!known) return Status::Fail(known.Error());
            if (!known->rows.empty()) id = playerId;
        }
        if (id == 0) {
            auto made = db_->Run("INSERT INTO level_players (created) VALUES ($1) RETURNING id", {SqlText(now)});
            if (!made) return Status::Fail(made.Error());
            if (made->rows.empty()) return Status::Fail("no id came back");
            id = SqlNumber(made->rows.front().front());
        }
        auto stored = db_->Run(
            "INSERT INTO level_reports (player_id, level, money_cents, reported_at) VALUES ($1, $2, $3, $4)",
            {SqlText(id), SqlText(level), SqlText(moneyCents), SqlText(now)});
        return stored ? Status() : Status::Fail(stored.Error());
    });
    if (!done) return Failed<int64_t>("cannot store the level report", done.Error());
    return id;
}

Result<int64_t> ServerStore::LevelReportCount(int64_t playerId) {
    auto counted = db_->Run("SELECT COUNT(*) FROM level_reports WHERE player_id = $1", {SqlText(playerId)});
    if (!counted) return Failed<int64_t>("cannot count the reports", counted.Error());
    return SqlNumber(counted->rows.front().front());
}

Result<int64_t> ServerStore::AddAccount(const std::string& email, const std::string& screenName,
                                        const std::string& passwordHash, bool verified, int64_t now) {
    auto made = db_->Run("INSERT INTO accounts (email, screen_name, password_hash, verified, created) "
                         "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING RETURNING id",
                         {Lower(email), screenName, passwordHash, verified ? "1" : "0", SqlText(now)});
    if (!made) return Failed<int64_t>("cannot add the account", made.Error());
    if (made->rows.empty()) return Result<int64_t>::Fail("an account with that e-mail address exists already");
    return SqlNumber(made->rows.front().front());
}

Result<std::optional<ServerStore::Account>> ServerStore::FindAccount(const std::string& email) {
    using R = Result<std::optional<Account>>;
    auto found = db_->Run("SELECT id, email, screen_name, password_hash, verified, failed_count, locked_until "
                          "FROM accounts WHERE email = $1" +
                              std::string(db_->LockRows()),
                          {Lower(email)});
    if (!found) return R::Fail("cannot look up the account: " + found.Error());
    if (found->rows.empty()) return std::optional<Account>();
    const auto& row = found->rows.front();
    Account account{SqlNumber(row[0]), row[1], row[2], row[3], row[4] == "1", static_cast<int>(SqlNumber(row[5])),
                    SqlNumber(row[6])};
    return std::optional<Account>(std::move(account));
}

Status ServerStore::SetVerified(const std::string& email, bool verified) {
    auto done = db_->Run("UPDATE accounts SET verified = $1 WHERE email = $2", {verified ? "1" : "0", Lower(email)});
    if (!done) return Status::Fail("cannot change the account: " + done.Error());
    // Both databases count matched rows, so setting the value an account already has still
    // succeeds.
    if (done->changed == 0) return Status::Fail("no account has that e-mail address");
    return {};
}

Status ServerStore::SaveLoginFailures(int64_t accountId, int failedCount, int64_t lockedUntil) {
    auto done = db_->Run("UPDATE accounts SET failed_count = $1, locked_until = $2 WHERE id = $3",
                         {SqlText(failedCount), SqlText(lockedUntil), SqlText(accountId)});
    return done ? Status() : Status::Fail("cannot change the account: " + done.Error());
}

Result<std::optional<ServerStore::Session>> ServerStore::FindSession(int64_t userId) {
    using R = Result<std::optional<Session>>;
    auto found = db_->Run("SELECT user_id, device_hash, product, token_hash, last_seen FROM sessions "
                          "WHERE user_id = $1" +
                              std::string(db_->LockRows()),
                          {SqlText(userId)});
    if (!found) return R::Fail("cannot look up the session: " + found.Error());
    if (found->rows.empty()) return std::optional<Session>();
    const auto& row = found->rows.front();
    return std::optional<Session>(Session{SqlNumber(row[0]), row[1], row[2], row[3], SqlNumber(row[4])});
}

Status ServerStore::SaveSession(const Session& session) {
    auto done = db_->Run(
        "INSERT INTO sessions (user_id, device_hash, product, token_hash, last_seen) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (user_id) DO UPDATE SET "
        "device_hash = excluded.device_hash, product = excluded.product, "
        "token_hash = excluded.token_hash, last_seen = excluded.last_seen",
        {SqlText(session.userId), session.deviceHash, session.product, session.tokenHash, SqlText(session.lastSeen)});
    return done ? Status() : Status::Fail("cannot save the session: " + done.Error());
}

Status ServerStore::DeleteSession(int64_t userId) {
    auto done = db_->Run("DELETE FROM sessions WHERE user_id = $1", {SqlText(userId)});
    return done ? Status() : Status::Fail("cannot end the session: " + done.Error());
}

} // namespace bakery
