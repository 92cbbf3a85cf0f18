/*
 * Makes and checks salted password hashes, and offers random and SHA-256 hex text. Hash draws a
 * salt, derives a digest and writes both with the iteration count into one string; Verify takes
 * that string apart and derives again with the same salt and count. Failures of the crypto library
 * in Derive or RandomHex are thrown, while a malformed stored text just gives false.
 */
#include "PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace bakery {
namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr size_t kDigestBytes = 32;
// Above this a stored hash is damaged or hostile, and checking it would stall a worker.
constexpr int kMaxIterations = 10'000'000;

std::string ToHex(const unsigned char* bytes, size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Accepts upper and lower case. On failure out may hold the bytes read so far, so callers must
// test the result before using it.
bool FromHex(std::string_view text, std::vector<unsigned char>& out) {
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // from_chars stops at the first character that is no hex digit: "4g" yields 4 with end one
        // short, which is refused here.
        if (ec != std::errc() || end != text.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

std::vector<unsigned char> Derive(std::string_view password, const std::vector<unsigned char>& salt, int iterations) {
    std::vector<unsigned char> digest(kDigestBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(digest.size()),
                          digest.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return digest;
}

} // namespace

std::string PasswordHasher::RandomHex(size_t count) {
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
        throw std::runtime_error("the system has no random bytes to give");
    return ToHex(bytes.data(), bytes.size());
}

std::string PasswordHasher::Sha256Hex(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return ToHex(digest, sizeof digest);
}

std::string PasswordHasher::Hash(std::string_view password) const {
    std::vector<unsigned char> salt;
    // 16 bytes become 32 hex digits, an even count, so this conversion cannot fail.
    FromHex(RandomHex(16), salt);
    auto digest = Derive(password, salt, iterations_);
    return std::string(kScheme) + "$" + std::to_string(iterations_) + "$" + ToHex(salt.data(), salt.size()) + "$" +
           ToHex(digest.data(), digest.size());
}

// The cost is read from the stored text, not from iterations_, so hashes made with another count
// still verify.
bool PasswordHasher::Verify(std::string_view password, std::string_view stored) {
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        size_t cut = stored.find('$');
        if (cut == std::string_view::npos) return false;
        parts[i] = stored.substr(0, cut);
        stored.remove_prefix(cut + 1);
    }
    // The last part takes all that remains; a further "$" in it fails as hexadecimal below.
    parts[3] = stored;
    if (parts[0] != kScheme) return false;
    int iterations = 0;
    auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 || iterations > kMaxIterations)
        return false;
    std::vector<unsigned char> salt, expected;
    // CRYPTO_memcmp reads kDigestBytes from both buffers, so a digest of another length has to be
    // turned away first.
    if (!FromHex(parts[2], salt) || salt.empty() || !FromHex(parts[3], expected) || expected.size() != kDigestBytes)
        return false;
    auto digest = Derive(password, salt, iterations);
    return CRYPTO_memcmp(digest.data(), expected.data(), kDigestBytes) == 0;
}

} // namespace bakery
