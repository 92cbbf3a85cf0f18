/*
 * Encrypts or decrypts a whole buffer in one call through OpenSSL's cipher interface. Both public
 * methods go through Run, which picks the cipher from the key length, checks the input, and
 * returns either the full output or a failure with its reason.
 */
#include "platform/crypto/Aes256Ecb.h"

#include <memory>

#include <openssl/evp.h>

namespace bakery {
namespace {

using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const EVP_CIPHER* CipherFor(size_t keyBytes) {
    switch (keyBytes) {
    case 16: return EVP_aes_128_ecb();
    case 24: return EVP_aes_192_ecb();
    case 32: return EVP_aes_256_ecb();
    default: return nullptr;
    }
}

Result<std::string> Run(std::string_view input, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = CipherFor(key.size());
    if (!cipher)
        return Result<std::string>::Fail("cipher key must be 16, 24 or 32 bytes, not " + std::to_string(key.size()));
    // Padding makes even an empty plain text encrypt to one block, so empty cipher text cannot be
    // a valid result.
    if (!encrypt && (input.empty() || input.size() % 16 != 0))
        return Result<std::string>::Fail("cipher text is not a whole number of 16-byte blocks");
    ContextPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return Result<std::string>::Fail("cipher context could not be made");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return Result<std::string>::Fail("cipher could not be set up");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 16 bytes, so one spare block is enough: 16 bytes in give 32 out.
    std::string out(input.size() + 16, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return Result<std::string>::Fail("cipher failed");
    int last = 0;
    // Encryption writes the padded last block here; decryption checks the padding and strips it.
    // The true length, known only now, trims the buffer below.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1)
        return Result<std::string>::Fail(encrypt ? "cipher failed" : "cipher text has bad padding");
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

} // namespace

Result<std::string> Aes256Ecb::Encrypt(std::string_view plain, std::string_view key) { return Run(plain, key, true); }

Result<std::string> Aes256Ecb::Decrypt(std::string_view cipher, std::string_view key) {
    return Run(cipher, key, false);
}

} // namespace bakery
