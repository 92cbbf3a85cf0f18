/*
 * Draws 16 random bytes, stamps the version and variant bits and writes them as hyphenated hex.
 */
#include "platform/crypto/Guid.h"

#include <array>

#include <openssl/rand.h>

namespace bakery {

Result<std::string> Guid::NewRandom() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1)
        return Result<std::string>::Fail("the system's random source gave no bytes");
    // The high digit becomes 4, so 0xAB turns into 0x4B. The next line sets byte 8's top bits to
    // 10, making its first digit 8, 9, a or b.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 15];
    }
    return out;
}

} // namespace bakery
