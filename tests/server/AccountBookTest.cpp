/*
 * Checks how AccountBook signs accounts in, locks them after failures, rotates pass keys and ends
 * sessions. The book reads the time from now_ through a callback, so a test ages locks and
 * sessions by adding seconds instead of waiting. SignIn hands out a pass key, TokenFor turns it
 * into a token bound to user, device and product, and a successful CheckPassKey replaces the key,
 * so the next token must be built from the newest one. The tests are parameterised by store and
 * share the two accounts made in SetUp.
 */
#include "StoreFixture.h"

#include "server/AccountBook.h"
#include "server/ServerCipher.h"

#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace bakery;
using namespace bakery::test;

namespace {

const std::string kKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
const std::string kProduct = "amber-hollow";
// Two device ids let one account be used from two places at once.
const std::string kPhone = "K3J9Q0ZP1M2N3B4V5C6X7Z8L9K0J1H2G";
const std::string kTablet = "TABLET00000000000000000000000000";

class AccountBookTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so this one
        // must stop by itself before it touches the store.
        if (IsSkipped() || HasFatalFailure()) return;
        // The callback captures this and reads now_ at each call, so later changes to now_ reach
        // the book.
        book_.emplace(Store(), kKey, [this] { return now_; });
        PasswordHasher hasher(1000);
        auto made = Store().AddAccount("baker@example.com", "Flour Power", hasher.Hash("rolling-pin"), true, now_);
        ASSERT_TRUE(made.Ok()) << made.Error();
        userId_ = *made;
        // The false flag leaves this account unverified, which is what status 600 is tested with.
        ASSERT_TRUE(Store().AddAccount("new@example.com", "Newbie", hasher.Hash("rolling-pin"), false, now_).Ok());
    }

    std::string Status(const std::string& email, const std::string& password, const std::string& device = kPhone) {
        auto login = book_->SignIn(email, password, device, kProduct);
        EXPECT_TRUE(login.Ok()) << login.Error();
        // A failed call gives an empty status, which matches no code, so the caller's comparison
        // fails too and nothing is read from a missing result.
        return login ? login->status : "";
    }

    std::string Token(const std::string& passKey, const std::string& device = kPhone) {
        return *AccountBook::TokenFor(userId_, device, kProduct, passKey);
    }

    int64_t now_ = 1'800'000'000;
    int64_t userId_ = 0;
    std::optional<AccountBook> book_;
};

} // namespace

TEST_P(AccountBookTest, LoginAnswersEachStatusCode) {
    // 100 is an unknown address, 200 a wrong password and 600 an unverified account. Further down,
    // 700 is a successful sign-in and 300 an account in use on another device.
    EXPECT_EQ(Status("nobody@example.com", "rolling-pin"), "100");
    EXPECT_EQ(Status("baker@example.com", "rolling-pins"), "200");
    EXPECT_EQ(Status("new@example.com", "rolling-pin"), "600");
    EXPECT_EQ(Status("new@example.com", "wrong-one"), "200") << "an unverified account still needs its password";

    // The address is matched without regard to case.
    auto login = book_->SignIn("BAKER@example.com", "rolling-pin", kPhone, kProduct);
    ASSERT_TRUE(login.Ok()) << login.Error();
    EXPECT_EQ(login->status, "700");
    EXPECT_EQ(login->userId, userId_);
    EXPECT_EQ(login->screenName, "Flour Power");
    EXPECT_EQ(login->passKey.size(), 32u) << "the game enciphers with the pass key: it must be a 32-byte key text";

    // In use on the phone: the tablet waits until the phone has gone quiet.
    EXPECT_EQ(Status("baker@example.com", "rolling-pin", kTablet), "300");
    EXPECT_EQ(Status("baker@example.com", "rolling-pin", kPhone), "700") << "the same device may sign in again";
    // Counted from the phone's last sign-in, the account is still occupied after 149 s and free at
    // exactly 150 s.
    now_ += 149;
    EXPECT_EQ(Status("baker@example.com", "rolling-pin", kTablet), "300");
    now_ += 1;
    EXPECT_EQ(Status("baker@example.com", "rolling-pin", kTablet), "700");
}

TEST_P(AccountBookTest, FailedLoginsLockShortThenLong) {
    const std::string email = "baker@example.com";
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Status(email, "bad"), "200") << i;
    // The failure that sets the lock is itself still answered with 200; the lock shows from the
    // next attempt on.
    EXPECT_EQ(Status(email, "bad"), "200") << "the fifth failure locks";
    EXPECT_EQ(Status(email, "rolling-pin"), "400") << "locked even with the right password";
    // The short lock lasts 120 s: it holds at 119 and is over at 120.
    now_ += 119;
    EXPECT_EQ(Status(email, "rolling-pin"), "400");
    now_ += 1;
    EXPECT_EQ(Status(email, "rolling-pin"), "700") << "the short lock is over";

    // The count starts again after a success; twenty in a row is the long lock.
    for (int i = 1; i <= 20; ++i) {
        EXPECT_EQ(Status(email, "bad"), "200") << i;
        if (i % 5 == 0 && i < 20) {
            // An attempt refused by a lock must not count as a failure. Otherwise these three
            // extra tries would bring the long lock before the twentieth counted failure.
            EXPECT_EQ(Status(email, "bad"), "400") << i;
            now_ += 120;
        }
    }
    EXPECT_EQ(Status(email, "rolling-pin"), "500");
    // The long lock lasts a full day, 86400 s, and holds to its last second.
    now_ += 24 * 3600 - 1;
    EXPECT_EQ(Status(email, "rolling-pin"), "500");
    now_ += 1;
    EXPECT_EQ(Status(email, "rolling-pin"), "700");
    EXPECT_EQ(Status(email, "bad"), "200") << "a long lock that ran out starts the count afresh";
    EXPECT_EQ(Status(email, "rolling-pin"), "700");
}

TEST_P(AccountBookTest, RacingWrongPasswordsOnThreeConnectionsStillLock) {
    // Three connections to one store stand for three servers; 24 wrong passwords at
    // once once all got "200" and left no lock.
    std::vector<std::unique_ptr<ServerStore>> stores;
    // Declared after the stores, so the books are destroyed first and none outlives the store it
    // was built on.
    std::vector<std::unique_ptr<AccountBook>> books;
    for (int i = 0; i < 3; ++i) {
        stores.push_back(OpenAgain());
        ASSERT_TRUE(stores.back());
        // Each book has its own connection, so the failure count has to be kept in the store; a
        // count in the book's memory would allow five tries per book.
        books.push_back(std::make_unique<AccountBook>(*stores.back(), kKey, [this] { return now_; }));
    }
    std::vector<std::string> answers(24);
    std::vector<std::thread> racers;
    // Each thread writes only its own element of a vector that is already full size, and now_ is
    // not changed while they run, so the test needs no mutex.
    for (std::size_t i = 0; i < answers.size(); ++i)
        racers.emplace_back([&, i] {
            auto login = books[i % 3]->SignIn("baker@example.com", "wrong", kPhone, kProduct);
            answers[i] = login ? login->status : "failed: " + login.Error();
        });
    for (auto& racer : racers) racer.join();
    int tried = 0, refused = 0;
    for (const auto& answer : answers) {
        tried += answer == "200";
        refused += answer == "400";
    }
    // 5 + 19 = 24 accounts for all the answers; a call that failed in the store would be in
    // neither count and break the sum.
    EXPECT_EQ(tried, 5) << "only the five before the lock had their password checked";
    EXPECT_EQ(refused, 19);
    EXPECT_EQ(Status("baker@example.com", "rolling-pin"), "400") << "the lock holds for the right password too";
}

TEST_P(AccountBookTest, PassKeysRotateOnEveryCheckAndOnlyTheLastOneCounts) {
    auto login = book_->SignIn("baker@example.com", "rolling-pin", kPhone, kProduct);
    ASSERT_TRUE(login.Ok() && login->status == "700");
    std::string first = login->passKey;

    auto second = book_->CheckPassKey(userId_, Token(first), kPhone, kProduct);
    ASSERT_TRUE(second.Ok()) << second.Error();
    // There are two layers: the outer result says whether the check could be made, the inner
    // optional is empty when the token was refused. Hence the double dereference for the new key.
    ASSERT_TRUE(second->has_value());
    EXPECT_NE(**second, first);

    // The rows with another device or product use the newest key, so only that mismatch can be
    // what refuses them.
    const struct {
        std::string token, device, product, why;
    } refused[] = {
        {Token(first), kPhone, kProduct, "a key already replaced"},
        {Token(**second, kTablet), kTablet, kProduct, "another device"},
        {Token(**second), kTablet, kProduct, "the token of another device"},
        {Token(**second), kPhone, "other-product", "another product"},
        {"", kPhone, kProduct, "no token"},
        {*ServerCipher::Encrypt(std::to_string(userId_) + "|" + kPhone + "|" + kProduct, kKey), kPhone, kProduct,
         "a token under the default key"},
    };
    for (const auto& r : refused) {
        auto check = book_->CheckPassKey(userId_, r.token, r.device, r.product);
        ASSERT_TRUE(check.Ok()) << check.Error();
        EXPECT_FALSE(check->has_value()) << r.why;
    }
    auto wrongUser = book_->CheckPassKey(userId_ + 1, Token(**second), kPhone, kProduct);
    ASSERT_TRUE(wrongUser.Ok());
    EXPECT_FALSE(wrongUser->has_value());

    auto third = book_->CheckPassKey(userId_, Token(**second), kPhone, kProduct);
    ASSERT_TRUE(third.Ok() && third->has_value()) << "refused checks leave the last key valid";
}

TEST_P(AccountBookTest, LogoutNeedsTheCurrentTokenAndEndsTheSession) {
    auto login = book_->SignIn("baker@example.com", "rolling-pin", kPhone, kProduct);
    ASSERT_TRUE(login.Ok() && login->status == "700");
    // The token is built from the right pass key but for the tablet, and the session belongs to
    // the phone, so it must not end it.
    auto refused = book_->SignOut(userId_, Token(login->passKey, kTablet), kTablet, kProduct);
    ASSERT_TRUE(refused.Ok());
    EXPECT_FALSE(*refused);

    auto ended = book_->SignOut(userId_, Token(login->passKey), kPhone, kProduct);
    ASSERT_TRUE(ended.Ok()) << ended.Error();
    EXPECT_TRUE(*ended);
    auto check = book_->CheckPassKey(userId_, Token(login->passKey), kPhone, kProduct);
    ASSERT_TRUE(check.Ok());
    EXPECT_FALSE(check->has_value());
    // The clock has not moved since the phone signed in, so without the sign-out this would be
    // 300.
    EXPECT_EQ(Status("baker@example.com", "rolling-pin", kTablet), "700") << "no longer occupied";
}

// googletest runs no TEST_P case until its suite is instantiated, so the tests above depend on
// this line.
BAKERY_ON_BOTH_STORES(AccountBookTest);
