#pragma once
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

// AES in ECB mode with PKCS#7 padding over raw bytes. The key is used byte for byte:
// 16, 24 or 32 bytes choose AES-128, -192 or -256; any other length is refused.
// Every call builds and frees its own cipher context, so nothing outlives it.
class Aes256Ecb {
public:
    static Result<std::string> Encrypt(std::string_view plain, std::string_view key);
    // Fails on a length that is not a whole number of blocks or on bad padding
    // (a wrong key or damaged data).
    static Result<std::string> Decrypt(std::string_view cipher, std::string_view key);
};

} // namespace bakery
