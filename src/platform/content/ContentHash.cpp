/*
 * Hashes bytes in memory or a file with MD5 through OpenSSL's digest interface and writes the
 * digest as lowercase hex. The hash functions share one path: start a context, feed it data, then
 * let FinishDigest turn the result into text. A failure in the digest library comes out as an
 * empty string from the in-memory forms and as nullopt from the file form. Validation and
 * normalising work on the text alone.
 */
#include "platform/content/ContentHash.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>
#include <memory>

namespace bakery {
namespace {

struct DigestDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using DigestPtr = std::unique_ptr<EVP_MD_CTX, DigestDeleter>;

DigestPtr StartDigest() {
    DigestPtr ctx(EVP_MD_CTX_new());
    // A context that fails to initialise is dropped, so callers need only one null test for both
    // ways of failing.
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) ctx.reset();
    return ctx;
}

std::string FinishDigest(EVP_MD_CTX* ctx) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

} // namespace

std::string ContentHash::Of(std::span<const std::uint8_t> bytes) {
    DigestPtr ctx = StartDigest();
    if (!ctx || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
    return FinishDigest(ctx.get());
}

std::string ContentHash::Of(std::string_view text) {
    return Of(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::string> ContentHash::OfFile(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    DigestPtr ctx = StartDigest();
    if (!ctx) return std::nullopt;
    std::array<unsigned char, 64 * 1024> buffer{};
    for (;;) {
        std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buffer.data(), got) != 1) return std::nullopt;
        // A short read means either the end of the file or an error. The ferror test after the
        // loop tells them apart, so a partly read file does not yield a hash.
        if (got < buffer.size()) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    std::string hex = FinishDigest(ctx.get());
    if (hex.empty()) return std::nullopt;
    return hex;
}

bool ContentHash::IsValid(std::string_view hex) {
    if (hex.size() != 32) return false;
    for (char c : hex)
        if (!IsHexDigit(c)) return false;
    return true;
}

std::string ContentHash::Normalize(std::string_view hex) {
    std::string out(hex);
    if (!IsValid(hex)) return out;
    for (char& c : out)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace bakery
