#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// Turns the authored content folder into the archives the game downloads:
//   <out>/<directory>/<version>/Android/<archive>   (archive names may hold '/')
//   <out>/<directory>/<version>/Android/Android     (the manifest archive)
// Art is rasterised at 1x, 2x and 4x, each texture named by its path under art/
// without ".svg"; sounds are synthesised from their recipes, fonts and the data
// folders packed as they are. The same input always gives the same bytes.
// Rasterised and synthesised files are kept in the work folder under a hash of
// what made them, so a rebuild only redoes what changed.
class ContentBuilder {
public:
    struct Options {
        std::string contentDir = "content";
        std::string outDir;
        std::string workDir; // empty: <out>/.work
        std::string directory = "bakery";
        std::string version = "1";
        int jobs = 0; // 0: one per processor
        bool quiet = false;
    };

    static constexpr const char* kPlatform = "Android";

    explicit ContentBuilder(Options options);
    // False with Error() on the first failure; nothing half-written is left as
    // a finished archive.
    bool Build();
    const std::string& Error() const { return error_; }
    // Where the archives of this build go (<out>/<directory>/<version>/Android).
    std::string PlatformDir() const;

private:
    using Bytes = std::vector<std::uint8_t>;
    bool Fail(std::string text);
    bool CheckOptions();
    bool BuildTextures();
    bool BuildSounds();
    bool BuildFonts();
    bool PackFolder(const std::string& archive, const std::string& folder);
    bool WriteArchive(const std::string& name, const std::map<std::string, Bytes>& entries);
    bool WriteManifest();
    void PruneWork();

    Options options_;
    std::string error_;
    std::map<std::string, std::string> hashes_;
    std::vector<std::string> usedWork_;
};

} // namespace bakery
