#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// Builds a zip archive in memory whose bytes depend only on its entries: entries
// sorted by name, one fixed time stamp and file mode, and fixed compression, so
// the same content always gives the same archive and the same content hash.
class ZipWriter {
public:
    // An entry added twice keeps the last bytes.
    void Add(std::string name, std::vector<std::uint8_t> bytes);
    std::size_t Size() const { return entries_.size(); }

    std::optional<std::vector<std::uint8_t>> Finish(std::string* error) const;

private:
    struct Entry {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> entries_;
};

} // namespace bakery
