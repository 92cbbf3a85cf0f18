#include "StoreFixture.h"

#include "server/SaveVault.h"

using namespace bakery;
using namespace bakery::test;

namespace {

class SaveVaultTest : public StoreFixture {
protected:
    int64_t Account(const std::string& email) {
        auto id = Store().AddAccount(email, "Baker", "hash", true, 0);
        EXPECT_TRUE(id.Ok()) << id.Error();
        return id ? *id : 0;
    }
    // Adds on top of the account's newest, as a game in step with it does.
    int64_t AddOnTop(SaveVault& vault, int64_t user, int64_t level) {
        auto listed = vault.List(user);
        const int64_t base = listed && !listed->empty() ? listed->front().id : 0;
        auto id = vault.Add(user, base, {0, level * 60, level, level * 100, 0, 10}, "data" + std::to_string(level),
                            1000);
        EXPECT_TRUE(id.Ok() && id->has_value()) << (id ? "refused" : id.Error());
        return id && *id ? **id : 0;
    }
};

TEST_P(SaveVaultTest, KeepsTheNewestFivePerAccountAndNeverAnotherAccountsCopy) {
    SaveVault vault(Store().Database());
    const int64_t rye = Account("rye@example.com");
    const int64_t spelt = Account("spelt@example.com");
    std::vector<int64_t> ids;
    for (int level = 1; level <= 7; ++level) ids.push_back(AddOnTop(vault, rye, level));
    const int64_t theirs = AddOnTop(vault, spelt, 40);

    auto listed = vault.List(rye);
    ASSERT_TRUE(listed.Ok()) << listed.Error();
    ASSERT_EQ(listed->size(), SaveVault::kKept);
    EXPECT_EQ(listed->front().id, ids.back()) << "newest first";
    EXPECT_EQ(listed->front().level, 7);
    EXPECT_EQ(listed->front().cashCents, 700);
    EXPECT_EQ(listed->back().level, 3) << "the two oldest went";
    EXPECT_EQ(**vault.Fetch(rye, ids.back()), "data7");
    EXPECT_FALSE(vault.Fetch(rye, ids.front())->has_value()) << "pruned";
    EXPECT_FALSE(vault.Fetch(rye, theirs)->has_value()) << "another account's copy";
    EXPECT_EQ(vault.List(spelt)->size(), 1u);
}

TEST_P(SaveVaultTest, ACopyBasedOnAnOlderOneIsNotAddedOverANewer) {
    SaveVault vault(Store().Database());
    const int64_t rye = Account("rye@example.com");
    const int64_t first = AddOnTop(vault, rye, 1);
    const int64_t second = AddOnTop(vault, rye, 2);
    // A machine still on the first copy, and one that never saw any.
    for (int64_t base : {first, int64_t(0), second + 1}) {
        auto refused = vault.Add(rye, base, {0, 999, 9, 900, 0, 10}, "late", 2000);
        ASSERT_TRUE(refused.Ok()) << refused.Error();
        EXPECT_FALSE(refused->has_value()) << "base " << base;
    }
    EXPECT_EQ(vault.List(rye)->front().id, second);
    auto onTop = vault.Add(rye, second, {0, 999, 9, 900, 0, 10}, "on top", 2000);
    ASSERT_TRUE(onTop.Ok() && onTop->has_value());
    EXPECT_FALSE(vault.Add(Account("spelt@example.com") + 1000, 0, {}, "x", 0).Ok()) << "no such account";
}

TEST_P(SaveVaultTest, RemovesOneCopyOrAllOfAnAccount) {
    SaveVault vault(Store().Database());
    const int64_t rye = Account("rye@example.com");
    const int64_t spelt = Account("spelt@example.com");
    const int64_t a = AddOnTop(vault, rye, 1);
    AddOnTop(vault, rye, 2);
    AddOnTop(vault, spelt, 3);
    EXPECT_EQ(*vault.Remove(rye, a), 1);
    EXPECT_EQ(*vault.Remove(spelt, a), 0) << "not theirs";
    EXPECT_EQ(vault.List(rye)->size(), 1u);
    EXPECT_EQ(*vault.Remove(rye, 0), 1);
    EXPECT_TRUE(vault.List(rye)->empty());
    EXPECT_EQ(vault.List(spelt)->size(), 1u);
}

BAKERY_ON_BOTH_STORES(SaveVaultTest);

} // namespace
