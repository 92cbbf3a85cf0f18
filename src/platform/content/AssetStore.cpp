/*
 * Maps archive names to sources and answers reads by splitting an asset name into a mounted
 * archive and an entry within it. A folder mounted here is listed and read from disk on each call,
 * with nothing cached. Current gives one store shared by the whole process, and an archive must be
 * mounted before reads can find its entries.
 */
#include "platform/content/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bakery {
namespace {

namespace fs = std::filesystem;

class FolderSource : public AssetStore::Source {
public:
    explicit FolderSource(fs::path root) : root_(std::move(root)) {}

    std::vector<std::string> Entries() const override {
        std::vector<std::string> out;
        std::error_code ec;
        // A folder that cannot be opened gives an empty list, and an error while stepping ends the
        // walk with the files found so far.
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root_).generic_string());
        return out;
    }

    std::optional<AssetStore::Bytes> Read(std::string_view entry) const override {
        // Entry names come from content data: never let one leave the folder.
        const fs::path rel = fs::path(entry).lexically_normal();
        // Normalising first folds the inner steps, so "a/../../x" has become "../x" and its
        // leading ".." is caught here.
        if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
        std::ifstream in(root_ / rel, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    fs::path root_;
};

} // namespace

AssetStore& AssetStore::Current() {
    static AssetStore store;
    return store;
}

void AssetStore::Mount(const std::string& archiveName, std::shared_ptr<Source> source) {
    mounts_[archiveName] = std::move(source);
}

bool AssetStore::MountFolder(const std::string& archiveName, const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    Mount(archiveName, std::make_shared<FolderSource>(folder));
    return true;
}

void AssetStore::Unmount(const std::string& archiveName) {
    auto it = mounts_.find(archiveName);
    if (it != mounts_.end()) mounts_.erase(it);
}

void AssetStore::UnmountAll() { mounts_.clear(); }

bool AssetStore::IsMounted(std::string_view archiveName) const { return mounts_.find(archiveName) != mounts_.end(); }

// For "data/a/b.json" with only "data" mounted, "data/a" is tried first, then "data" with the
// entry "a/b.json". The first mounted match settles the result, even if that source lacks the
// entry.
std::optional<AssetStore::Bytes> AssetStore::Read(std::string_view assetName) const {
    // Archive names may hold a slash themselves ("scenes/main"): try the longest first.
    for (size_t slash = assetName.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = assetName.rfind('/', slash - 1)) {
        auto it = mounts_.find(assetName.substr(0, slash));
        if (it != mounts_.end()) return it->second->Read(assetName.substr(slash + 1));
        if (slash == 0) break;
    }
    return std::nullopt;
}

std::vector<std::string> AssetStore::List(std::string_view archiveName) const {
    auto it = mounts_.find(archiveName);
    return it == mounts_.end() ? std::vector<std::string>{} : it->second->Entries();
}

} // namespace bakery
