#pragma once
#include <cstdint>
#include <string_view>

namespace bakery {

// What a "Range" header asks of a body of known size. Only one range is served:
// several ranges, other units or a malformed header get the whole body, which a
// client must accept; a range that starts at or past the end is unsatisfiable.
struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0; // Part: first and last byte, both inside the body
    std::uint64_t last = 0;

    static ByteRange Parse(std::string_view header, std::uint64_t size);
    std::uint64_t Length() const { return last - first + 1; }
};

} // namespace bakery
