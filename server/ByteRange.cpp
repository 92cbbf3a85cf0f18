/*
 * Turns the text of a Range header and a body size into a whole-body, part or unsatisfiable
 * answer. Parse cuts the trimmed text at its first dash and has Number read each side; a side that
 * is not a plain number falls back to the whole body. Nothing is kept between calls.
 */
#include "ByteRange.h"

#include <charconv>
#include <optional>

namespace bakery {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Digits only: from_chars would also take a sign, and an overflow must not wrap.
std::optional<std::uint64_t> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The largest value stands in for a number too big for 64 bits: as an end it is clamped to the
    // body, as a start it lies past any body.
    if (ec == std::errc::result_out_of_range) return UINT64_MAX;
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

ByteRange ByteRange::Parse(std::string_view header, std::uint64_t size) {
    ByteRange whole;
    header = Trim(header);
    constexpr std::string_view kUnit = "bytes=";
    if (header.substr(0, kUnit.size()) != kUnit) return whole;
    std::string_view spec = Trim(header.substr(kUnit.size()));
    if (spec.find(',') != std::string_view::npos) return whole;
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return whole;
    std::string_view from = Trim(spec.substr(0, dash)), to = Trim(spec.substr(dash + 1));

    ByteRange part;
    part.kind = Kind::Part;
    if (from.empty()) {
        // "-N": the last N bytes.
        std::optional<std::uint64_t> suffix = Number(to);
        if (!suffix) return whole;
        // An empty body has to leave here, or size - 1 below would wrap around.
        if (*suffix == 0 || size == 0) return {Kind::Unsatisfiable, 0, 0};
        // With size 1000, "-200" gives bytes 800 to 999, and "-5000" gives 0 to 999.
        part.first = *suffix >= size ? 0 : size - *suffix;
        part.last = size - 1;
        return part;
    }
    std::optional<std::uint64_t> first = Number(from);
    if (!first) return whole;
    std::optional<std::uint64_t> last = to.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : Number(to);
    if (!last || *last < *first) return whole;
    // Tested after the order of the ends, so "9-5" counts as malformed even for a 3-byte body.
    if (*first >= size) return {Kind::Unsatisfiable, 0, 0};
    part.first = *first;
    part.last = *last >= size ? size - 1 : *last;
    return part;
}

} // namespace bakery
