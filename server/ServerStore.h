#pragma once
#include "SqlDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace bakery {

// What the maker's side remembers: redeem codes and who used them, level reports,
// accounts and their sessions. Codes and device ids are kept only as SHA-256
// digests, passwords as slow salted hashes, sessions as the digest of the one
// communication token that is valid next; nothing secret is stored as it came.
class ServerStore {
public:
    // SQLite at sqlitePath (":memory:" for a store that ends with the process), or
    // PostgreSQL when postgresConnection is not empty. Creates the tables it needs.
    static Result<std::unique_ptr<ServerStore>> Open(const std::string& sqlitePath,
                                                     const std::string& postgresConnection);
    explicit ServerStore(std::unique_ptr<SqlDatabase> database) : db_(std::move(database)) {}
    Status CreateTables();

    // Redeem codes. Codes are compared exactly as given (case and spaces count).
    Status AddCode(const std::string& code, const std::string& reward, bool perDevice, int64_t now);
    struct Redemption {
        enum Kind { Granted, Used, Unknown } kind = Unknown;
        std::string reward; // for Granted
    };
    // Claims the code for the device in one statement, so two devices racing for a
    // single-use code cannot both win.
    Result<Redemption> Redeem(const std::string& code, const std::string& deviceId, int64_t now);

    // Level reports: a known player id keeps its id; 0 or an unknown id gets a new one.
    Result<int64_t> ReportLevel(int64_t playerId, int level, int64_t moneyCents, int64_t now);
    Result<int64_t> LevelReportCount(int64_t playerId);

    struct Account {
        int64_t id = 0;
        std::string email, screenName, passwordHash;
        bool verified = false;
        int failedCount = 0;
        int64_t lockedUntil = 0;
    };
    // E-mail addresses are matched without regard to ASCII letter case.
    Result<int64_t> AddAccount(const std::string& email, const std::string& screenName, const std::string& passwordHash,
                               bool verified, int64_t now);
    Result<std::optional<Account>> FindAccount(const std::string& email);
    Status SetVerified(const std::string& email, bool verified);
    Status SaveLoginFailures(int64_t accountId, int failedCount, int64_t lockedUntil);

    struct Session {
        int64_t userId = 0;
        std::string deviceHash, product, tokenHash;
        int64_t lastSeen = 0;
    };
    Result<std::optional<Session>> FindSession(int64_t userId);
    Status SaveSession(const Session& session);
    Status DeleteSession(int64_t userId);

    SqlDatabase& Database() { return *db_; }

private:
    std::unique_ptr<SqlDatabase> db_;
};

} // namespace bakery
