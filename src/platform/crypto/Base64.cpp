/*
 * Turns bytes into Base64 text and back, three bytes to four characters at a time, through a
 * 24-bit number. Encoding indexes the alphabet; decoding uses a reverse table built from the same
 * alphabet at compile time, so the two cannot drift apart.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace bakery {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeReverse() {
    std::array<int8_t, 256> r{};
    // -1 marks characters outside the alphabet, since 0 is the value of 'A'.
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i) r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return r;
}
constexpr auto kReverse = MakeReverse();

} // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Going through uint8_t keeps bytes from 0x80 up from being sign-extended over the other
        // bits.
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(n >> s) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // A missing byte counts as zero bits. For "M" (0x4D), n is 0x4D0000, giving indexes 19 and
        // 16 and so "TQ==".
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Result<std::string> Base64::Decode(std::string_view text) {
    // Peers end their answers with a line break as often as not; inside, the text is strict.
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.size() % 4 != 0) return Result<std::string>::Fail("Base64 text length is not a multiple of 4");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        int fill = 0;
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Fill counts only in the third or fourth place of the last group; elsewhere '=' is
            // looked up in the table and refused.
            if (c == '=' && lastGroup && k >= 2) {
                ++fill;
                n <<= 6;
                continue;
            }
            const int8_t v = kReverse[static_cast<unsigned char>(c)];
            // The fill test refuses a letter after fill, as in "TQ=A".
            if (v < 0 || fill > 0) return Result<std::string>::Fail("not Base64 text");
            n = (n << 6) | uint32_t(v);
        }
        out += char((n >> 16) & 0xFF);
        // Each fill character takes away one output byte: "TQ==" yields one byte, not three.
        if (fill < 2) out += char((n >> 8) & 0xFF);
        if (fill < 1) out += char(n & 0xFF);
    }
    return out;
}

} // namespace bakery
