/*
 * Fetches single form values and checks or converts them before they are used, reporting a bad one
 * through an empty optional or false. Refuse writes the matching 400 answer, and no state is kept
 * between calls.
 */
#include "FormField.h"

#include "ServiceRequest.h"
#include "ServiceResponse.h"

#include <algorithm>
#include <charconv>

namespace bakery {

std::optional<std::string> FormField::Single(const ServiceRequest& request, const char* name, size_t maxLength) {
    if (request.FieldCount(name) != 1) return std::nullopt;
    std::string_view value = *request.Field(name);
    if (value.size() > maxLength) return std::nullopt;
    return std::string(value);
}

std::optional<int64_t> FormField::Integer(const std::string& text, int64_t low, int64_t high) {
    // The longest int64_t, "-9223372036854775808", has 20 characters.
    if (text.empty() || text.size() > 20 || text[0] == '+') return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12x" stops at the 'x' and is refused, and ec catches
    // overflow.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

bool FormField::IsPlainWord(const std::string& text) {
    // Bytes from 0x80 up fail whether char is signed (negative, so below ' ') or unsigned (above
    // 127).
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

bool FormField::IsCleanText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return false;
        size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload bits: C3 A9 has length 2, so 0xC3 & 0x1F is 3,
        // and the loop makes it (3 << 6) | 0x29 = 0xE9.
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
        i += length;
    }
    return true;
}

size_t FormField::Characters(const std::string& text) {
    size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void FormField::Refuse(ServiceResponse& response, const std::string& reason, const std::string& body) {
    response.status = 400;
    // A given body replaces the reason altogether.
    response.SetContent(body.empty() ? reason + "\n" : body, "text/plain");
}

} // namespace bakery
