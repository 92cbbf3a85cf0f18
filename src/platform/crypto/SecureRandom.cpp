#include "platform/crypto/SecureRandom.h"

#include <openssl/rand.h>

namespace bakery {

Result<std::string> SecureRandom::Text(size_t count, std::string_view alphabet) {
    if (alphabet.empty() || alphabet.size() > 256)
        return Result<std::string>::Fail("alphabet must have 1 to 256 characters");
    // Bytes at or above the largest multiple of the alphabet's size are drawn again,
    // so every character keeps the same chance.
    const unsigned limit = 256u - 256u % static_cast<unsigned>(alphabet.size());
    std::string out;
    out.reserve(count);
    while (out.size() < count) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1) return Result<std::string>::Fail("the system's random source gave no bytes");
        if (b < limit) out += alphabet[b % alphabet.size()];
    }
    return out;
}

} // namespace bakery
