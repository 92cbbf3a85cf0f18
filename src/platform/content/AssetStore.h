#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

// The content the game has loaded, by asset name. Archives are mounted under their
// archive name ("data", "prefabs", ...) and assets are read as "archive/entry"
// ("data/catalog.json"). Tests and tools mount a folder of loose files instead.
class AssetStore {
public:
    using Bytes = std::string;

    static AssetStore& Current();

    // Each mount lists its entries and reads one on demand.
    class Source {
    public:
        virtual ~Source() = default;
        virtual std::vector<std::string> Entries() const = 0;
        virtual std::optional<Bytes> Read(std::string_view entry) const = 0;
    };

    void Mount(const std::string& archiveName, std::shared_ptr<Source> source);
    // A folder on disk as an archive (its files by relative path).
    bool MountFolder(const std::string& archiveName, const std::string& folder);
    void Unmount(const std::string& archiveName);
    void UnmountAll();
    bool IsMounted(std::string_view archiveName) const;

    // "archive/entry"; nothing when the archive is not mounted or has no such entry.
    std::optional<Bytes> Read(std::string_view assetName) const;
    // Entries of one archive.
    std::vector<std::string> List(std::string_view archiveName) const;

private:
    std::map<std::string, std::shared_ptr<Source>, std::less<>> mounts_;
};

} // namespace bakery
