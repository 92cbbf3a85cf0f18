#include "StoreFixture.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using namespace bakery;
using namespace bakery::test;

namespace {

class ServerStoreTest : public StoreFixture {};

using Kind = ServerStore::Redemption::Kind;

} // namespace

TEST_P(ServerStoreTest, SingleUseAndPerDeviceCodesAreClaimedOnce) {
    ASSERT_TRUE(Store().AddCode("BAKE100", "ADD_MONEY_100", false, 1).Ok());
    ASSERT_TRUE(Store().AddCode("Each Device", "LEVEL_UP", true, 1).Ok());
    // Text that would change a spliced statement must be just another code.
    ASSERT_TRUE(Store().AddCode("x'); DROP TABLE redeem_codes; --", "ADD_MONEY_1000", false, 1).Ok());
    EXPECT_FALSE(Store().AddCode("BAKE100", "LEVEL_UP", false, 1).Ok()) << "a second code of the same text";

    const struct {
        const char* code;
        const char* device;
        Kind kind;
        const char* reward;
    } steps[] = {
        {"BAKE100", "device-a", Kind::Granted, "ADD_MONEY_100"},
        {"BAKE100", "device-a", Kind::Used, ""},
        {"BAKE100", "device-b", Kind::Used, ""},    // single use: gone for everyone
        {"bake100", "device-c", Kind::Unknown, ""}, // codes keep their case
        {"BAKE100 ", "device-c", Kind::Unknown, ""},
        {"Each Device", "device-a", Kind::Granted, "LEVEL_UP"},
        {"Each Device", "device-b", Kind::Granted, "LEVEL_UP"},
        {"Each Device", "device-a", Kind::Used, ""},
        {"x'); DROP TABLE redeem_codes; --", "device-a", Kind::Granted, "ADD_MONEY_1000"},
        {"", "device-a", Kind::Unknown, ""},
    };
    for (const auto& step : steps) {
        auto outcome = Store().Redeem(step.code, step.device, 2);
        ASSERT_TRUE(outcome.Ok()) << outcome.Error();
        EXPECT_EQ(outcome->kind, step.kind) << step.code << " from " << step.device;
        EXPECT_EQ(outcome->reward, step.reward) << step.code << " from " << step.device;
    }
}

TEST_P(ServerStoreTest, DevicesRacingForASingleUseCodeGetItOnceInAll) {
    ASSERT_TRUE(Store().AddCode("RACE", "ADD_MONEY_10000", false, 1).Ok());
    // Atomic because sixteen threads count at once; the checks wait until all of them are joined.
    std::atomic<int> granted = 0, used = 0, failed = 0;
    std::vector<std::thread> devices;
    for (int d = 0; d < 16; ++d)
        devices.emplace_back([&, d] {
            auto outcome = Store().Redeem("RACE", "device-" + std::to_string(d), 5);
            // Errors are counted apart from Used, so a store that answers contention with a
            // failure can't pass for one that refused properly.
            if (!outcome) ++failed;
            else if (outcome->kind == Kind::Granted) ++granted;
            else if (outcome->kind == Kind::Used) ++used;
        });
    for (auto& t : devices) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(granted, 1);
    // 1 granted and 15 used account for all 16 devices, so an Unknown outcome, which no counter
    // takes, would show up as a shortfall.
    EXPECT_EQ(used, 15);
}

TEST_P(ServerStoreTest, LevelReportsKeepAKnownIdAndGiveNewOnesOtherwise) {
    auto first = Store().ReportLevel(0, 2, 1205, 10);
    ASSERT_TRUE(first.Ok()) << first.Error();
    EXPECT_GT(*first, 0);
    auto again = Store().ReportLevel(*first, 3, 50000, 20);
    ASSERT_TRUE(again.Ok()) << again.Error();
    EXPECT_EQ(*again, *first);
    // This id was never handed out, so the store must pick a new one instead of adopting the
    // caller's number. The negative value has to be accepted as well.
    auto stranger = Store().ReportLevel(987654, 4, -250, 30);
    ASSERT_TRUE(stranger.Ok()) << stranger.Error();
    EXPECT_NE(*stranger, *first);
    EXPECT_NE(*stranger, 987654);
    auto count = Store().LevelReportCount(*first);
    ASSERT_TRUE(count.Ok());
    // The first report and the one repeated under its id make 2; the stranger's report belongs to
    // another id.
    EXPECT_EQ(*count, 2);
}

TEST_P(ServerStoreTest, AccountsAreFoundByAddressInAnyCaseAndKeepTheirState) {
    auto id = Store().AddAccount("Baker@Example.com", "Flour Power", "pbkdf2-sha256$1000$00$00", false, 1);
    ASSERT_TRUE(id.Ok()) << id.Error();
    EXPECT_FALSE(Store().AddAccount("baker@example.COM", "Other", "h", true, 1).Ok());

    auto found = Store().FindAccount("BAKER@example.com");
    ASSERT_TRUE(found.Ok()) << found.Error();
    // A lookup that finds nothing is still Ok, so the inner optional has to be checked before it
    // is dereferenced.
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->id, *id);
    EXPECT_EQ((*found)->screenName, "Flour Power");
    EXPECT_FALSE((*found)->verified);

    ASSERT_TRUE(Store().SetVerified("baker@example.com", true).Ok());
    ASSERT_TRUE(Store().SaveLoginFailures(*id, 3, 99).Ok());
    // Looked up again so that the values checked come from the store after both updates.
    found = Store().FindAccount("baker@example.com");
    ASSERT_TRUE(found.Ok() && found->has_value());
    EXPECT_TRUE((*found)->verified);
    EXPECT_EQ((*found)->failedCount, 3);
    EXPECT_EQ((*found)->lockedUntil, 99);

    EXPECT_FALSE(Store().SetVerified("nobody@example.com", true).Ok());
    // A NUL byte must never cut an address short onto someone else's account.
    auto cut = Store().FindAccount(std::string("baker@example.com\0evil", 22));
    // The explicit length of 22 (17 for the address, 1 for the NUL, 4 for the rest) keeps the tail
    // in the string. Refusing such an address or finding nothing both pass; returning the existing
    // account does not.
    EXPECT_TRUE(!cut.Ok() || !cut->has_value());
    auto missing = Store().FindAccount("' OR '1'='1");
    ASSERT_TRUE(missing.Ok());
    EXPECT_FALSE(missing->has_value());
}

TEST_P(ServerStoreTest, ASessionIsReplacedAndEnded) {
    auto id = Store().AddAccount("a@b.cd", "A", "h", true, 1);
    ASSERT_TRUE(id.Ok()) << id.Error();
    ASSERT_TRUE(Store().SaveSession({*id, "dev1", "amber-hollow", "token1", 10}).Ok());
    // Same account id, other device and token: the second save must overwrite the first, leaving
    // one session per account.
    ASSERT_TRUE(Store().SaveSession({*id, "dev2", "amber-hollow", "token2", 20}).Ok());
    auto session = Store().FindSession(*id);
    ASSERT_TRUE(session.Ok() && session->has_value());
    EXPECT_EQ((*session)->deviceHash, "dev2");
    EXPECT_EQ((*session)->tokenHash, "token2");
    EXPECT_EQ((*session)->lastSeen, 20);
    ASSERT_TRUE(Store().DeleteSession(*id).Ok());
    session = Store().FindSession(*id);
    ASSERT_TRUE(session.Ok());
    EXPECT_FALSE(session->has_value());
}

TEST_P(ServerStoreTest, AFailedTransactionLeavesNothingBehind) {
    Status outcome = Store().Database().Transaction([&]() -> Status {
        auto made = Store().AddAccount("gone@b.cd", "G", "h", true, 1);
        // A failed insert would return its own error, so the check for "changed my mind" below
        // also proves that the account had been added before the rollback.
        if (!made) return Status::Fail(made.Error());
        return Status::Fail("changed my mind");
    });
    EXPECT_FALSE(outcome.Ok());
    EXPECT_EQ(outcome.Error(), "changed my mind");
    auto found = Store().FindAccount("gone@b.cd");
    ASSERT_TRUE(found.Ok());
    EXPECT_FALSE(found->has_value());
}

// TEST_P bodies run only once instantiated. The PostgreSQL cases skip themselves in SetUp when no
// server is available.
BAKERY_ON_BOTH_STORES(ServerStoreTest);

TEST(ServerStoreFile, ANewStoreIsTheOwnersAlone) {
    TempDir dir;
    ::umask(022);
    const std::string path = (dir.Path() / "store.sqlite").string();
    auto store = ServerStore::Open(path, "");
    ASSERT_TRUE(store.Ok()) << store.Error();
    ASSERT_TRUE((*store)->AddCode("GIFT", "ADD_MONEY_100", false, 1).Ok());
    for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << file << ": password hashes and session digests are in it";
    }
}
