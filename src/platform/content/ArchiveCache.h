#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

// The device's store of downloaded archives, one file per entry in one folder.
//
// An archive is kept under its address and its content hash; the manifest
// archive, whose hash is not known in advance, under its address and a version
// number. File names come from a hash of the address, never from the address
// itself, so no address can reach outside the folder. Files are written to a
// temporary name and renamed, so a crash of the game leaves either the old entry
// or the new. Writes are not flushed to the disk: every load checks the bytes
// against their hash, and a damaged entry (a power cut mid-write) is deleted and
// reported as not cached, so the caller fetches it again.
// Storing an entry drops the older entries of the same address.
class ArchiveCache {
public:
    explicit ArchiveCache(std::string folder);

    // Whether an entry is present (without reading it; Load still checks it).
    bool Has(std::string_view address, std::string_view hash) const;
    // Refuses bytes whose hash is not `hash`: they could never load, and would only
    // be fetched again and again.
    Status Store(std::string_view address, std::string_view hash, std::span<const std::uint8_t> bytes);
    // The same for bytes the caller has just found to have `hash`: a 4 MB archive
    // is not hashed a second time.
    Status StoreVerified(std::string_view address, std::string_view hash, std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> Load(std::string_view address, std::string_view hash);

    bool HasVersion(std::string_view address, std::uint32_t version) const;
    Status StoreVersion(std::string_view address, std::uint32_t version, std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> LoadVersion(std::string_view address, std::uint32_t version);
    // Forgets a cached entry its reader refused, so the next load fetches it afresh.
    void DropVersion(std::string_view address, std::uint32_t version);

    // An entry is read only as a regular file (never through a link) of at most this size.
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(256) << 20;

    // Deletes every entry (and any temporary file left by a crash).
    bool Clear();

    const std::string& Folder() const { return folder_; }

private:
    std::vector<std::filesystem::path> ListFolder() const;
    std::string AddressKey(std::string_view address) const;
    std::optional<std::string> FindVersionFile(std::string_view address, std::uint32_t version) const;
    Status WriteEntry(std::string_view address, const std::string& fileName, std::span<const std::uint8_t> bytes);
    std::optional<std::vector<std::uint8_t>> ReadVerified(const std::string& fileName, const std::string& hash);

    std::string folder_;
};

} // namespace bakery
