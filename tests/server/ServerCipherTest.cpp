/*
 * Pins down the cipher's text form: AES in ECB mode with PKCS#7 padding, written as Base64. Fixed
 * pairs are checked in both directions, lengths are checked around the block borders, and damaged
 * or foreign texts must come back as errors rather than as wrong plain text. The last test
 * exercises the Base64 pair without the cipher.
 */
#include "server/ServerCipher.h"

#include <gtest/gtest.h>

using namespace bakery;

namespace {

const std::string kRedeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
const std::string kDefaultKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";

} // namespace

// Cipher texts made independently with the openssl command line
// (openssl enc -aes-256-ecb -K <key bytes in hex> -base64 -A), so the game and
// any other client that follows the same form agree with the server byte for byte.
TEST(ServerCipher, MatchesAnIndependentAesEcbPkcs7Base64) {
    // The empty text still gives a full block of padding, and "exactly sixteen!" gives two blocks:
    // a text that ends on a block border gains a whole block, so that the padding can always be
    // told from the data.
    const struct {
        std::string plain, key, cipher;
    } cases[] = {
        {"", kRedeemKey, "VS4piMGzbvRdSnzFK0wDCA=="},
        {"USED", kRedeemKey, "NlxJdyT49M+g0NfWKA5FOQ=="},
        {"ADD_MONEY_10000", kRedeemKey, "IBjB8T3iigwSfg8XLlnP5g=="},
        {"exactly sixteen!", kRedeemKey, "VKoFWdigpd+jTdbLFy9XL1UuKYjBs270XUp8xStMAwg="},
        {"caf\xC3\xA9 cr\xC3\xA8me", kRedeemKey, "AQJOwzigA8UoOLRCEcp0Xg=="},
        {"42|ABCDEFGHIJKLMNOPQRSTUVWXYZ012345|amber-hollow", kDefaultKey,
         "OYiifxr3ywkBiMvS2yapCz5UA8s5SNZVuQhZ/owh9SXN3L6gpFuBRK2fKQybY0chnShcWn8F6e5eZyvYUoGYig=="},
    };
    for (const auto& c : cases) {
        auto cipher = ServerCipher::Encrypt(c.plain, c.key);
        ASSERT_TRUE(cipher.Ok()) << cipher.Error();
        EXPECT_EQ(*cipher, c.cipher) << c.plain;
        auto plain = ServerCipher::Decrypt(c.cipher, c.key);
        ASSERT_TRUE(plain.Ok()) << plain.Error();
        EXPECT_EQ(*plain, c.plain);
    }
}

TEST(ServerCipher, LengthGrowsByWholeBlocksOfPadding) {
    // n bytes become (n / 16 + 1) * 16, then four characters per started group of three. 15 bytes
    // give 16 and so 24 characters; 16 give 32 and so 44; 48 give 64 and so 88.
    const struct {
        size_t plainBytes, cipherChars;
    } cases[] = {{0, 24}, {15, 24}, {16, 44}, {31, 44}, {32, 64}, {47, 64}, {48, 88}};
    for (const auto& c : cases) {
        auto cipher = ServerCipher::Encrypt(std::string(c.plainBytes, 'x'), kDefaultKey);
        ASSERT_TRUE(cipher.Ok());
        EXPECT_EQ(cipher->size(), c.cipherChars) << c.plainBytes << " bytes";
    }
}

TEST(ServerCipher, RefusesWhatIsNotCipherTextUnderTheKey) {
    const std::string good = *ServerCipher::Encrypt("LEVEL_UP", kRedeemKey);
    std::string flipped = good;
    // Puts in another character of the Base64 alphabet, so the text still decodes and the damage
    // shows only after decryption, in the padding.
    flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
    // "DCB==" differs from the valid "DCA==" only in bits that the fill makes meaningless;
    // accepting it would give one cipher text two spellings. Twenty A characters decode to 15
    // bytes, one short of a block. The last row puts characters after the "==" that ends the good
    // text.
    const struct {
        std::string text, key, why;
    } cases[] = {
        {"", kRedeemKey, "empty"},
        {"abc", kRedeemKey, "not groups of four"},
        {"VS4piMGzbvRdSnzF K0wDCA==", kRedeemKey, "a space"},
        {"VS4piMGzbvRd=nzFK0wDCA==", kRedeemKey, "fill in the middle"},
        {"VS4piMGzbvRdSnzFK0wDCB==", kRedeemKey, "bits under the fill"},
        {"AAAAAAAAAAAAAAAAAAAA", kRedeemKey, "15 bytes, not a block"},
        {good, kDefaultKey, "the other key"},
        {flipped, kRedeemKey, "damaged"},
        {good, "short", "a key of the wrong length"},
        {good + good.substr(0, 4), kRedeemKey, "trailing bytes"},
    };
    for (const auto& c : cases) EXPECT_FALSE(ServerCipher::Decrypt(c.text, c.key).Ok()) << c.why;
    // This key text has 30 characters.
    EXPECT_FALSE(ServerCipher::Encrypt("x", "a key that is not 16, 24 or 32").Ok());
}

TEST(ServerCipher, Base64RoundTripsEveryByte) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    // 37 leaves 1 when divided by 3, so the lengths 0, 37, 74 and on go through the three Base64
    // endings: no fill, two fill characters, one.
    for (size_t n = 0; n <= bytes.size(); n += 37) {
        std::string part = bytes.substr(0, n);
        auto back = ServerCipher::Base64Decode(ServerCipher::Base64Encode(part));
        ASSERT_TRUE(back.Ok()) << n;
        EXPECT_EQ(*back, part);
    }
}
