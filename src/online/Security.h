#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

// Cipher text of the online services: AES over the UTF-8 text, the key being the
// key text's own bytes, carried as Base64. The same text under the same key always
// gives the same cipher text, which SecureData relies on to find its entries again.
// Failures come back as a Result with its message; nothing here throws.
class Security {
public:
    enum class KeyChain : int32_t { Default = 0, RedeemCodeSubmission = 1 };

    // The key texts are installation settings, with the documented defaults.
    static const std::string& DEFAULT_PRIVATE_KEY();
    static const std::string& REDEEM_CODE_SUBMISSION_PRIVATE_KEY();

    static Result<std::string> Encrypt(std::string_view toEncrypt);
    static Result<std::string> Encrypt(std::string_view toEncrypt, KeyChain keyType);
    static Result<std::string> Encrypt(std::string_view toEncrypt, std::string_view privateKey);
    static Result<std::string> Decrypt(std::string_view toDecrypt);
    static Result<std::string> Decrypt(std::string_view toDecrypt, KeyChain keyType);
    static Result<std::string> Decrypt(std::string_view toDecrypt, std::string_view privateKey);

    // A random GUID from the cryptographic source; empty when that source fails.
    static std::string CreateKey();
    // `num` capital letters and digits from the general random source.
    static std::string CreateSalt(int num);
    // As CreateSalt, drawn from the cryptographic source (identities and keys); empty
    // when that source fails.
    static std::string CreateSecureSalt(int num);
    // The device identity the redeem service sees; made once and kept.
    static std::string GetDeviceID();

    // What the log may show of a secret: its length, never its characters.
    static std::string Masked(std::string_view secret);
};

} // namespace bakery
