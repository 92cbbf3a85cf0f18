/*
 * Checks password hashing through its stored text: a hasher with a chosen iteration count makes
 * the text with Hash, and the static Verify gets it back whole or altered. Verify is called
 * without a hasher object, so the scheme, cost and salt have to come out of the text itself. The
 * tests at the end of the flow use the static hex helpers directly. Low iteration counts keep the
 * many derivations quick.
 */
#include "server/PasswordHasher.h"

#include <gtest/gtest.h>

#include <set>

using namespace bakery;

TEST(PasswordHasher, VerifiesOnlyTheRightPasswordAndNeverKeepsItInTheClear) {
    PasswordHasher hasher(1000);
    const std::string password = "crumb-cake-2026";
    std::string stored = hasher.Hash(password);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the text begins with this prefix.
    EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$", 0), 0u) << stored;
    EXPECT_EQ(stored.find(password), std::string::npos);
    EXPECT_TRUE(PasswordHasher::Verify(password, stored));
    for (const char* wrong : {"", "crumb-cake-2025", "Crumb-cake-2026", "crumb-cake-2026 ", "crumb-cake-202"})
        EXPECT_FALSE(PasswordHasher::Verify(wrong, stored)) << wrong;
}

TEST(PasswordHasher, EveryHashHasItsOwnSalt) {
    PasswordHasher hasher(1000);
    std::set<std::string> hashes;
    // The set drops duplicates: eight entries remain only if no two salts led to the same text.
    for (int i = 0; i < 8; ++i) hashes.insert(hasher.Hash("same password"));
    EXPECT_EQ(hashes.size(), 8u);
    for (const auto& h : hashes) EXPECT_TRUE(PasswordHasher::Verify("same password", h));
}

TEST(PasswordHasher, TheCostTravelsWithTheHash) {
    std::string cheap = PasswordHasher(1000).Hash("pastry-chef");
    std::string dear = PasswordHasher(5000).Hash("pastry-chef");
    EXPECT_TRUE(PasswordHasher::Verify("pastry-chef", cheap));
    EXPECT_TRUE(PasswordHasher::Verify("pastry-chef", dear));
}

TEST(PasswordHasher, DamagedStoredHashesNeverMatch) {
    std::string good = PasswordHasher(1000).Hash("pw");
    std::string otherDigest = good;
    // Swaps the last digit for another valid hex digit, so the form stays intact and only the
    // comparison of digests can refuse it.
    otherDigest.back() = otherDigest.back() == '0' ? '1' : '0';
    // The cuts follow the prefix: "pbkdf2-sha256" has 13 characters and "pbkdf2-sha256$1000" has
    // 18, so substr(13) starts at "$1000$" and substr(18) at the second "$".
    const std::string cases[] = {
        "",
        "pw",
        "pbkdf2-sha256$1000$",
        "pbkdf2-sha1" + good.substr(13),
        "pbkdf2-sha256$0" + good.substr(18),
        "pbkdf2-sha256$999999999" + good.substr(18),
        "pbkdf2-sha256$-5" + good.substr(18),
        good.substr(0, good.size() - 2),
        good + "00",
        good.substr(0, good.size() - 1) + "g",
        otherDigest,
    };
    for (const auto& stored : cases) EXPECT_FALSE(PasswordHasher::Verify("pw", stored)) << stored;
}

TEST(PasswordHasher, RandomHexIsFreshEachTime) {
    std::string a = PasswordHasher::RandomHex(16), b = PasswordHasher::RandomHex(16);
    // The argument counts bytes, and a byte takes two hex digits: 16 gives 32.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(PasswordHasher::Sha256Hex("abc"), "ba7636373b41d9e2f21ad155e806639ad2ece9a3b7841b1c721466f4d865d212");
}
