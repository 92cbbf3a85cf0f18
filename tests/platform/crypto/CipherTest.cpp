#include <array>
#include <cstdio>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/crypto/Aes256Ecb.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Guid.h"
#include "platform/crypto/SecureRandom.h"
#include "support/TempDir.h"

using namespace bakery;

namespace {

// The 32 characters are used as they stand, as 32 key bytes. They are not decoded from hex, which
// would give 16.
const std::string kKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";

// The loop variable is unsigned so that bytes from 0x80 up give a valid index: 0xE2 becomes 'e'
// (14) and '2'.
std::string Hex(const std::string& bytes) {
    static constexpr char d[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// The cipher as the openssl command line computes it, from a file holding the plain bytes.
std::string OpensslCipherText(const std::string& plain, const std::string& key) {
    test::TempDir dir;
    const auto file = dir.Write("plain.bin", plain);
    const std::string cmd = "openssl enc -aes-256-ecb -nosalt -base64 -A -K " + Hex(key) + " -in '" + file.string() +
                            "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "(openssl did not start)";
    std::string out;
    std::array<char, 256> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    pclose(p);
    return out;
}

std::string CipherText(const std::string& plain, const std::string& key) {
    // A failure is turned into text, so a comparison that fails prints the reason.
    Result<std::string> bytes = Aes256Ecb::Encrypt(plain, key);
    return bytes ? Base64::Encode(*bytes) : "(failed: " + bytes.Error() + ")";
}

} // namespace

TEST(Cipher, MatchesTheOpensslCommandLineForEveryPaddingLength) {
    const std::string plains[] = {"",
                                  "a",
                                  "ADD_MONEY_100",
                                  "exactly 15 byte",
                                  "exactly16 bytes!",
                                  "seventeen bytes!!",
                                  std::string(31, 'x'),
                                  std::string(32, 'y'),
                                  "Gâteau crème brûlée ☕",
                                  std::string("a\0b", 3)};
    for (const std::string& plain : plains) {
        const std::string ours = CipherText(plain, kKey);
        EXPECT_EQ(ours, OpensslCipherText(plain, kKey)) << "[" << plain << "]";
        EXPECT_EQ(ours.size(), 4 * ((16 * (plain.size() / 16 + 1) + 2) / 3)) << "[" << plain << "]";
        Result<std::string> bytes = Base64::Decode(ours);
        ASSERT_TRUE(bytes) << bytes.Error();
        Result<std::string> back = Aes256Ecb::Decrypt(*bytes, kKey);
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(*back, plain);
    }
}

// Computed once with: printf 'hello' | openssl enc -aes-256-ecb -nosalt -base64 -A -K <hex of the key text>
// so the value stays checked even where the command line is missing.
TEST(Cipher, FixedVectorOfTheDefaultKey) { EXPECT_EQ(CipherText("hello", kKey), "7CFrLOaJJFI4UEX5ihfsmw=="); }

TEST(Cipher, KeysOtherThan16_24Or32BytesAreRefused) {
    const struct {
        size_t length;
        bool ok;
    } cases[] = {{0, false}, {15, false}, {16, true}, {24, true}, {31, false}, {32, true}, {33, false}};
    for (const auto& c : cases) {
        const std::string key(c.length, 'k');
        EXPECT_EQ(Aes256Ecb::Encrypt("text", key).Ok(), c.ok) << c.length;
        if (!c.ok) {
            EXPECT_FALSE(Aes256Ecb::Decrypt(std::string(16, '\1'), key).Ok()) << c.length;
        }
    }
}

TEST(Cipher, DamagedCipherTextFailsWithAMessage) {
    Result<std::string> good = Aes256Ecb::Encrypt("some secret text", kKey);
    ASSERT_TRUE(good);
    std::string flipped = *good;
    flipped.back() = static_cast<char>(flipped.back() ^ 0x5A);
    const std::string wrongKey(32, 'w');
    const struct {
        std::string cipher;
        std::string key;
        const char* why;
    } cases[] = {
        {"", kKey, "empty"},
        {good->substr(0, 15), kKey, "not whole blocks"},
        {flipped, kKey, "last block damaged"},
        {*good, wrongKey, "wrong key"},
    };
    for (const auto& c : cases) {
        Result<std::string> r = Aes256Ecb::Decrypt(c.cipher, c.key);
        EXPECT_FALSE(r.Ok()) << c.why;
        EXPECT_FALSE(r.Error().empty()) << c.why;
    }
}

TEST(Base64, EncodesAndStrictlyDecodes) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xfb\xff\xbf", 3), "+/+/"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        Result<std::string> d = Base64::Decode(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(*d, c.bytes);
    }
    for (const char* bad : {"Zg=", "Zg===", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9v", "-_8=", "Zm9v\nZg=="})
        EXPECT_FALSE(Base64::Decode(bad).Ok()) << bad;
    // A peer's answer with the usual line break after it (once read as "No Internet?").
    for (const char* framed : {"Zm9v\n", "Zm9v\r\n", " \tZm9v \r\n\n"}) {
        Result<std::string> d = Base64::Decode(framed);
        ASSERT_TRUE(d) << framed;
        EXPECT_EQ(*d, "foo");
    }
}

TEST(Guid, RandomGuidsHaveTheirFormAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        Result<std::string> g = Guid::NewRandom();
        ASSERT_TRUE(g);
        ASSERT_EQ(g->size(), 36u);
        for (size_t k = 0; k < 36; ++k) {
            const char c = (*g)[k];
            if (k == 8 || k == 13 || k == 18 || k == 23) EXPECT_EQ(c, '-') << *g;
            else EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << *g;
        }
        EXPECT_EQ((*g)[14], '4') << "version 4";
        seen.insert(*g);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(SecureRandom, DrawsOnlyFromTheAlphabetAndReachesAllOfIt) {
    Result<std::string> t = SecureRandom::Text(4000, "AB7");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->size(), 4000u);
    EXPECT_EQ(t->find_first_not_of("AB7"), std::string::npos);
    // An even draw gives about 1333 of each letter, so the limit of 1000 leaves ample room for
    // chance.
    for (char c : std::string("AB7")) EXPECT_GT(std::count(t->begin(), t->end(), c), 1000) << c;
    EXPECT_FALSE(SecureRandom::Text(3, "").Ok());
}
