/*
 * Decides logins, pass-key checks and logouts against the accounts and sessions in the store. A
 * login runs in two transactions with the password hash between them: the first counts the
 * attempt, the second clears the count and opens the session. IssuePassKey makes a key, derives
 * its token and saves the token's digest, and TokenMatches later compares a presented token with
 * that digest. CheckPassKey and SignOut compare and write inside one transaction, so they act on
 * the very session they compared.
 */
#include "AccountBook.h"

#include "ServerCipher.h"
#include "ServerStore.h"

#include <utility>

namespace bakery {

AccountBook::AccountBook(ServerStore& store, std::string defaultKey, ServerClock clock, AccountRules rules)
    : store_(store), defaultKey_(std::move(defaultKey)), clock_(std::move(clock)), rules_(rules) {}

// User 7 on device abc with product p gives the text 7|abc|p. The order and the separators must
// stay as the game has them, because only a digest of the finished cipher text is ever compared.
Result<std::string> AccountBook::TokenFor(int64_t userId, const std::string& deviceId, const std::string& product,
                                          const std::string& passKey) {
    return ServerCipher::Encrypt(std::to_string(userId) + "|" + deviceId + "|" + product, passKey);
}

Result<AccountBook::Login> AccountBook::SignIn(const std::string& email, const std::string& password,
                                               const std::string& deviceId, const std::string& product) {
    using R = Result<Login>;
    // One reading of the clock serves both transactions, so the lock test, the end of a new lock
    // and the occupied test agree however long the hash takes.
    const int64_t now = clock_();
    Login answer;
    std::optional<ServerStore::Account> account;
    // Every attempt is counted as a failure, and the lock it earns set, in one
    // transaction on the locked row before its hash runs: however many attempts
    // race, on however many servers, each sees the count and the lock of those
    // before it. The slow hash itself runs outside, so it never holds the store.
    Status counted = store_.Database().Transaction([&]() -> Status {
        auto found = store_.FindAccount(email);
        if (!found) return Status::Fail(found.Error());
        if (!*found) {
            // A filled status, not a failed transaction, is what ends the login early; failures
            // are kept for the store.
            answer.status = "100";
            return {};
        }
        account = **found;
        // An attempt during a lock is answered without being counted, so it does not lengthen the
        // lock.
        if (account->lockedUntil > now) {
            answer.status = account->failedCount >= rules_.longLimit ? "500" : "400";
            return {};
        }
        // A long lock that has run out starts the count afresh.
        int failed = account->failedCount >= rules_.longLimit ? 1 : account->failedCount + 1;
        // With the default rules the 5th, 10th and 15th failures lock for 120 seconds and the 20th
        // for 24 hours. The long limit is tested first because 20 is also a multiple of 5. Other
        // counts save the old end again, which has already passed. shortLimit must not be zero, as
        // the count is divided by it.
        int64_t lockedUntil = account->lockedUntil;
        if (failed >= rules_.longLimit) lockedUntil = now + rules_.longLockSeconds;
        else if (failed % rules_.shortLimit == 0) lockedUntil = now + rules_.shortLockSeconds;
        return store_.SaveLoginFailures(account->id, failed, lockedUntil);
    });
    if (!counted) return R::Fail(counted.Error());
    // Past this point the account was found and not locked, so the optional holds a value.
    if (!answer.status.empty()) return answer;

    if (!PasswordHasher::Verify(password, account->passwordHash)) {
        // Nothing is written here, since this failure was counted before the hash ran.
        answer.status = "200";
        return answer;
    }
    Status recorded = store_.Database().Transaction([&]() -> Status {
        // The row may have changed or gone while the hash ran outside a transaction, so it is read
        // again; verified and the screen name come from this reading.
        auto again = store_.FindAccount(email);
        if (!again || !*again) return Status::Fail(again ? "the account went away" : again.Error());
        // This also lifts a lock that this same attempt set above, as a right password on the
        // fifth try does. It holds even when the login then ends in 600 or 300.
        if (Status cleared = store_.SaveLoginFailures(account->id, 0, 0); !cleared) return cleared;
        if (!(*again)->verified) {
            answer.status = "600";
            return {};
        }
        auto session = store_.FindSession(account->id);
        if (!session) return Status::Fail(session.Error());
        // At exactly 150 seconds the other device no longer counts as in use. The same device is
        // never held up by its own session.
        if (*session && (*session)->deviceHash != PasswordHasher::Sha256Hex(deviceId) &&
            now - (*session)->lastSeen < rules_.occupiedSeconds) {
            answer.status = "300";
            return {};
        }
        auto passKey = IssuePassKey(account->id, deviceId, product);
        if (!passKey) return Status::Fail(passKey.Error());
        // If the transaction fails after this, the answer is dropped, so a pass key goes out only
        // when its session was saved.
        answer = Login{"700", account->id, (*again)->screenName, *passKey};
        return {};
    });
    if (!recorded) return R::Fail(recorded.Error());
    return answer;
}

// The key is returned but not stored. The session's last-seen time is set here, so each renewal
// also keeps the account occupied for other devices.
Result<std::string> AccountBook::IssuePassKey(int64_t userId, const std::string& deviceId, const std::string& product) {
    // 32 hexadecimal characters: a 32-byte key text, as the game's cipher needs.
    std::string passKey = PasswordHasher::RandomHex(16);
    auto token = TokenFor(userId, deviceId, product, passKey);
    if (!token) return token;
    ServerStore::Session session{userId, PasswordHasher::Sha256Hex(deviceId), product,
                                 PasswordHasher::Sha256Hex(*token), clock_()};
    if (Status saved = store_.SaveSession(session); !saved) return Result<std::string>::Fail(saved.Error());
    return passKey;
}

Result<bool> AccountBook::TokenMatches(int64_t userId, const std::string& token, const std::string& deviceId,
                                       const std::string& product) {
    auto session = store_.FindSession(userId);
    if (!session) return Result<bool>::Fail(session.Error());
    // No session is a plain mismatch, not an error.
    if (!*session) return false;
    return (*session)->deviceHash == PasswordHasher::Sha256Hex(deviceId) && (*session)->product == product &&
           (*session)->tokenHash == PasswordHasher::Sha256Hex(token);
}

Result<std::optional<std::string>> AccountBook::CheckPassKey(int64_t userId, const std::string& token,
                                                             const std::string& deviceId, const std::string& product) {
    using R = Result<std::optional<std::string>>;
    std::optional<std::string> renewed;
    Status done = store_.Database().Transaction([&]() -> Status {
        auto matches = TokenMatches(userId, token, deviceId, product);
        if (!matches) return Status::Fail(matches.Error());
        // A mismatch leaves renewed empty and still succeeds; only a store failure becomes an
        // error.
        if (!*matches) return {};
        auto passKey = IssuePassKey(userId, deviceId, product);
        if (!passKey) return Status::Fail(passKey.Error());
        renewed = *passKey;
        return {};
    });
    if (!done) return R::Fail(done.Error());
    return renewed;
}

Result<bool> AccountBook::SignOut(int64_t userId, const std::string& token, const std::string& deviceId,
                                  const std::string& product) {
    bool ended = false;
    Status done = store_.Database().Transaction([&]() -> Status {
        auto matches = TokenMatches(userId, token, deviceId, product);
        if (!matches) return Status::Fail(matches.Error());
        if (!*matches) return {};
        // Set before the delete, but returned only if the delete and its transaction succeed.
        ended = true;
        return store_.DeleteSession(userId);
    });
    if (!done) return Result<bool>::Fail(done.Error());
    return ended;
}

} // namespace bakery
