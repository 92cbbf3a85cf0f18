#pragma once
#include <memory>

#include "platform/content/AssetStore.h"

namespace bakery {

class Archive;

// A loaded archive seen through the asset store.
class ArchiveSource : public AssetStore::Source {
public:
    explicit ArchiveSource(std::shared_ptr<Archive> archive) : archive_(std::move(archive)) {}
    std::vector<std::string> Entries() const override;
    std::optional<AssetStore::Bytes> Read(std::string_view entry) const override;

private:
    std::shared_ptr<Archive> archive_;
};

} // namespace bakery
