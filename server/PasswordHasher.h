#pragma once
#include <string>
#include <string_view>

namespace bakery {

// Passwords are kept only as salted PBKDF2-HMAC-SHA256 digests, in the one text
// "pbkdf2-sha256$ITERATIONS$SALT$DIGEST" (salt and digest in hexadecimal), so the
// cost can rise later without breaking the hashes already stored.
class PasswordHasher {
public:
    explicit PasswordHasher(int iterations) : iterations_(iterations) {}

    // A fresh 16-byte salt from the system's cryptographic random source each time.
    std::string Hash(std::string_view password) const;
    // Compares in constant time; a stored text of any other shape never matches.
    static bool Verify(std::string_view password, std::string_view stored);

    // Hexadecimal text of count bytes from the cryptographic random source.
    static std::string RandomHex(size_t count);
    // Lower-case hexadecimal SHA-256, for identifiers the store must find but not keep.
    static std::string Sha256Hex(std::string_view text);

private:
    int iterations_;
};

} // namespace bakery
