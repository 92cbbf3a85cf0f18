#pragma once
#include "platform/system/Result.h"

#include <string>
#include <string_view>

namespace bakery {

// The game's cipher text, as the game itself makes it: AES in ECB mode with PKCS#7
// padding over the UTF-8 text, the key being the key text's bytes as they are (32
// bytes for AES-256; 16 and 24 are taken too), carried as standard Base64. Safe from any thread: nothing outlives a
// call.
class ServerCipher {
public:
    static Result<std::string> Encrypt(std::string_view plain, std::string_view keyText);
    // Fails on text that is not canonical Base64, not whole blocks, or whose padding
    // is wrong after deciphering (a wrong key, damaged or forged text).
    static Result<std::string> Decrypt(std::string_view cipherText, std::string_view keyText);

    static std::string Base64Encode(std::string_view bytes);
    static Result<std::string> Base64Decode(std::string_view text);
};

} // namespace bakery
