/*
 * Forwards the asset store's listing and reading calls to the shared archive, copying what it
 * reads into the store's byte string.
 */
#include "platform/content/ArchiveSource.h"

#include "platform/content/Archive.h"

namespace bakery {

std::vector<std::string> ArchiveSource::Entries() const { return archive_->Entries(); }

std::optional<AssetStore::Bytes> ArchiveSource::Read(std::string_view entry) const {
    auto bytes = archive_->Read(entry);
    if (!bytes) return std::nullopt;
    return AssetStore::Bytes(bytes->begin(), bytes->end());
}

} // namespace bakery
