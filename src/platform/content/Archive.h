#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

// A read-only zip archive, opened from a file or from bytes in memory.
//
// Every failure (missing file, not a zip, damaged entry) is reported by the
// return value and described by Error(); nothing here throws or aborts, because
// the bytes usually come from a download.
class Archive {
public:
    Archive();
    ~Archive();
    Archive(Archive&& other) noexcept;
    Archive& operator=(Archive&& other) noexcept;
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Each Open first closes what was open. On failure the archive stays closed.
    bool OpenFile(const std::string& path);
    bool OpenMemory(std::vector<std::uint8_t> bytes);
    void Close();
    bool IsOpen() const;

    // Names of the file entries (folders left out), in the archive's order.
    const std::vector<std::string>& Entries() const;
    bool Contains(std::string_view name) const;

    // No entry of real content comes near this; a larger one, declared or read, is refused.
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(128) << 20;

    // The whole entry, checked against its stored checksum.
    std::optional<std::vector<std::uint8_t>> Read(std::string_view name);
    std::optional<std::string> ReadText(std::string_view name);

    // What went wrong last; empty after a success.
    const std::string& Error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace bakery
