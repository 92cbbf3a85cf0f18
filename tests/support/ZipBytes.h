/*
 * Builds a whole zip image in memory with one pass over the entries. Local headers and data go
 * straight to the result while the matching directory records gather in a second buffer, which is
 * appended afterwards and closed by the end record. The Put helpers fix the byte order, and sizes
 * and offsets are taken from the data and buffers themselves.
 */
#pragma once
// Hand-made zip files for the archive tests: small, stored (uncompressed), and
// easy to damage at a chosen byte.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bakery::test {

// Works bit by bit without a table: 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch.
inline std::uint32_t Crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffffu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Low byte first: 0x5021 is stored as 21 50. Higher bits of v are dropped.
inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// Entries in the given order; a name ending in '/' is a folder entry.
inline std::vector<std::uint8_t> MakeZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::uint8_t> out, central;
    for (const auto& [name, data] : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const std::uint32_t crc = Crc32(data);
        const auto size = static_cast<std::uint32_t>(data.size());
        Put32(out, 0x04034b50);
        Put16(out, 20), Put16(out, 0), Put16(out, 0), Put16(out, 0), Put16(out, 0x5021);
        Put32(out, crc), Put32(out, size), Put32(out, size);
        Put16(out, static_cast<std::uint32_t>(name.size())), Put16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());

        Put32(central, 0x02014b50);
        Put16(central, 20), Put16(central, 20), Put16(central, 0), Put16(central, 0);
        Put16(central, 0), Put16(central, 0x5021);
        Put32(central, crc), Put32(central, size), Put32(central, size);
        Put16(central, static_cast<std::uint32_t>(name.size())), Put16(central, 0), Put16(central, 0);
        Put16(central, 0), Put16(central, 0), Put32(central, 0), Put32(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    // Must be read before the directory is appended. One entry "a.txt" holding "hi" gives 30 + 5 +
    // 2 = 37 here.
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    Put32(out, 0x06054b50);
    Put16(out, 0), Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(entries.size())), Put16(out, static_cast<std::uint32_t>(entries.size()));
    Put32(out, static_cast<std::uint32_t>(central.size())), Put32(out, centralOffset);
    Put16(out, 0);
    return out;
}

} // namespace bakery::test
