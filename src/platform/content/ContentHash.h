#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace bakery {

// 128-bit content hash (MD5) written as 32 lowercase hex digits. It names archive
// versions and catches damaged downloads; it is not meant to resist tampering.
class ContentHash {
public:
    static std::string Of(std::span<const std::uint8_t> bytes);
    static std::string Of(std::string_view text);
    // Nothing when the file cannot be read.
    static std::optional<std::string> OfFile(const std::string& path);
    // Exactly 32 hex digits (either case).
    static bool IsValid(std::string_view hex);
    // Lowercase form of a valid hash; other text is returned unchanged.
    static std::string Normalize(std::string_view hex);
};

} // namespace bakery
