#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

// The content manifest: every archive with its 128-bit content hash and the
// archives it needs, and the archives that come in resolution variants.
//
// JSON form (what ToJson writes and Parse accepts):
//   {
//     "format": 1,
//     "archives": [
//       { "name": "fonts", "hash": "<32 hex>", "dependencies": [] },
//       { "name": "scenes/main", "hash": "<32 hex>", "dependencies": ["textures.4x", "sounds"] },
//       ...
//     ],
//     "variants": ["textures.1x", "textures.2x", "textures.4x"]
//   }
// A variant archive is named base + "." + variant. Archive names become parts of
// addresses and paths, so they are limited to letters, digits, '.', '_', '-' and
// '/' between non-empty segments that are not "." or "..". Every dependency and
// variant must name a listed archive, and dependencies must not form a cycle nor a
// chain deeper than kMaxDepth.
class ArchiveManifest {
public:
    struct Entry {
        std::string name;
        std::string hash;
        std::vector<std::string> dependencies;
    };

    // The entry of the manifest archive that holds the JSON.
    static constexpr std::string_view kEntryName = "manifest.json";
    static constexpr int kFormat = 1;
    // Far beyond any real content, well below what would strain a start.
    static constexpr std::size_t kMaxTextBytes = std::size_t(4) << 20;
    static constexpr std::size_t kMaxArchives = 4096;
    static constexpr std::size_t kMaxDepth = 64;

    // Fails on malformed or inconsistent text, saying why.
    static Result<ArchiveManifest> Parse(std::string_view json);
    // Same checks as Parse, for a manifest assembled in code.
    static Result<ArchiveManifest> Make(std::vector<Entry> entries, std::vector<std::string> variants);
    static bool IsValidName(std::string_view name);

    // Stable text: archives sorted by name, two-space indent.
    std::string ToJson() const;

    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Archives() const;
    const std::vector<std::string>& VariantArchives() const { return variants_; }
    bool Contains(std::string_view name) const;
    // Empty for an unknown archive.
    std::string Hash(std::string_view name) const;
    // Direct dependencies, as listed.
    std::vector<std::string> Dependencies(std::string_view name) const;
    // Every archive needed before `name`, each once, each after its own
    // dependencies: loading them in this order never needs one not yet loaded.
    std::vector<std::string> AllDependencies(std::string_view name) const;
    // The variant archive to use for `name` given preferred variants (best
    // first); `name` itself when it has no variants or none matches.
    std::string ResolveVariant(std::string_view name, const std::vector<std::string>& preferred) const;

private:
    const Entry* Find(std::string_view name) const;
    static std::optional<ArchiveManifest> ParseText(std::string_view json, std::string* error);
    static std::optional<ArchiveManifest> Assemble(std::vector<Entry> entries, std::vector<std::string> variants,
                                                   std::string* error);
    bool Check(std::string* error) const;

    std::vector<Entry> entries_;
    std::vector<std::string> variants_;
};

} // namespace bakery
