/*
 * Turns text into Base64 cipher text and back with OpenSSL's AES. Encrypt runs Transform and then
 * Base64Encode; Decrypt goes the other way and checks for whole blocks in between. Transform
 * serves both directions, and a failure at any step is handed back as a Result. The Base64 pair
 * works on arbitrary bytes and can be used without the cipher.
 */
#include "ServerCipher.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace bakery {
namespace {

// The position of a character is its six-bit value; SextetOf is the inverse and must agree with
// it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

Result<std::string> Transform(std::string_view input, std::string_view keyText, bool encrypt) {
    // The key is used as given, never stretched or cut: its length picks the AES.
    const EVP_CIPHER* cipher = keyText.size() == 32   ? EVP_aes_256_ecb()
                               : keyText.size() == 24 ? EVP_aes_192_ecb()
                               : keyText.size() == 16 ? EVP_aes_128_ecb()
                                                      : nullptr;
    if (!cipher) return Result<std::string>::Fail("the key text must be 16, 24 or 32 bytes long");
    // Owned from here on, so every early return below frees it.
    std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    if (!context) return Result<std::string>::Fail("no cipher context");
    const auto* key = reinterpret_cast<const unsigned char*>(keyText.data());
    // ECB takes no initialisation vector, hence the last null pointer. Padding is left at
    // OpenSSL's default, which is PKCS#7.
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, key, nullptr, encrypt ? 1 : 0) != 1)
        return Result<std::string>::Fail("cannot set up the cipher");
    // Enciphering adds 1 to 16 bytes of padding, so the output can outgrow the input; the spare
    // room covers that and is cut off at the end.
    std::string out(input.size() + 32, '\0');
    int written = 0, last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    // The final step writes behind what the update wrote. When deciphering it also checks the
    // padding, which is where a wrong key usually shows.
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), outBytes + written, &last) != 1)
        return Result<std::string>::Fail(encrypt ? "cannot encipher" : "the cipher text does not decipher");
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

} // namespace

std::string ServerCipher::Base64Encode(std::string_view bytes) {
    std::string out;
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes are packed into 24 bits, missing ones as zero. "Hi" gives 0x486900, the
        // sextets 18, 6, 36 and one fill, so "SGk=".
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(value >> 18) & 63];
        out += kAlphabet[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[value & 63] : '=';
    }
    return out;
}

Result<std::string> ServerCipher::Base64Decode(std::string_view text) {
    using R = Result<std::string>;
    if (text.size() % 4 != 0) return R::Fail("Base64 text must come in groups of four characters");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        bool lastGroup = i + 4 == text.size();
        std::array<int, 4> sextets{};
        int fill = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Fill is taken only in the last two places of the last group; anywhere else '=' is
            // refused as outside the alphabet.
            if (c == '=' && lastGroup && k >= 2) {
                ++fill;
                sextets[k] = 0;
                continue;
            }
            // A character after fill, as in "AB=C", ends here.
            if (fill > 0) return R::Fail("Base64 fill in the middle of the text");
            sextets[k] = SextetOf(c);
            if (sextets[k] < 0) return R::Fail("a character outside the Base64 alphabet");
        }
        unsigned value = (sextets[0] << 18) | (sextets[1] << 12) | (sextets[2] << 6) | sextets[3];
        // Bits under the fill must be zero, so each byte string has one text only.
        if ((fill == 1 && (value & 0xFF)) || (fill == 2 && (value & 0xFFFF)))
            return R::Fail("Base64 text that is not canonical");
        out += static_cast<char>((value >> 16) & 0xFF);
        if (fill < 2) out += static_cast<char>((value >> 8) & 0xFF);
        if (fill < 1) out += static_cast<char>(value & 0xFF);
    }
    return out;
}

Result<std::string> ServerCipher::Encrypt(std::string_view plain, std::string_view keyText) {
    auto bytes = Transform(plain, keyText, true);
    if (!bytes) return bytes;
    return Base64Encode(*bytes);
}

Result<std::string> ServerCipher::Decrypt(std::string_view cipherText, std::string_view keyText) {
    auto bytes = Base64Decode(cipherText);
    if (!bytes) return bytes;
    // Padding makes even an empty text one block of 16 bytes, so empty input is never the result
    // of Encrypt.
    if (bytes->empty() || bytes->size() % 16 != 0)
        return Result<std::string>::Fail("the cipher text is not whole blocks");
    return Transform(*bytes, keyText, false);
}

} // namespace bakery
