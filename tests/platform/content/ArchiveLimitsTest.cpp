// Hostile content: manifests, archives and cache entries made to exhaust the stack,
// the memory or the time of a start.
#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ContentHash.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/ZipBytes.h"

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// Has the 32 hex digits of a real content hash, so a manifest using it is refused for the limit
// under test and not for its hash.
const std::string kHash = "0123456789abcdef0123456789abcdef";

// a0 -> a1 -> ... -> a<links>, written as manifest text.
std::string Chain(std::size_t links) {
    std::string archives;
    // The loop includes links itself, so there is one archive more than there are links: two links
    // give a0, a1 and a2, and a2 depends on nothing.
    for (std::size_t i = 0; i <= links; ++i) {
        std::string deps = i < links ? "[\"a" + std::to_string(i + 1) + "\"]" : "[]";
        archives += std::string(i ? "," : "") + R"({"name":"a)" + std::to_string(i) + R"(","hash":")" + kHash +
                    R"(","dependencies":)" + deps + "}";
    }
    return R"({"format":1,"archives":[)" + archives + "]}";
}

} // namespace

TEST(ArchiveLimits, DependencyChainsAreWalkedWithoutRecursionAndCapped) {
    // A chain of kMaxDepth - 1 links holds kMaxDepth archives, the deepest that is accepted. The
    // 4000 links make 4001 archives, still under the count limit of 4096, so that case must fail
    // on its depth.
    struct Case {
        std::size_t links;
        bool accepted;
    };
    // 50,000 links overflowed the stack of the recursive walk; the cap is 64 archives deep.
    for (const Case& c :
         {Case{ArchiveManifest::kMaxDepth - 1, true}, Case{ArchiveManifest::kMaxDepth, false}, Case{4000, false}}) {
        auto manifest = ArchiveManifest::Parse(Chain(c.links));
        const std::string& error = manifest.Error();
        EXPECT_EQ(manifest.Ok(), c.accepted) << c.links << ": " << error;
        if (manifest) {
            // The archive asked about is not in its own list, so the size equals the number of
            // links. Each archive comes after the ones it depends on, which makes the order usable
            // for loading.
            auto order = manifest->AllDependencies("a0");
            ASSERT_EQ(order.size(), c.links);
            EXPECT_EQ(order.front(), "a" + std::to_string(c.links)) << "the deepest comes first";
            EXPECT_EQ(order.back(), "a1");
        } else {
            EXPECT_NE(error.find("longer than 64"), std::string::npos) << error;
        }
    }
    // Past the archive count or the text size, the manifest is refused before any walk.
    struct Limit {
        std::size_t links;
        const char* says;
    };
    // An entry takes about 86 bytes, so 5001 archives stay far below the 4 MiB text limit and fail
    // on their count, while 50001 come to about 4.28 million bytes and fail on size first.
    for (const Limit& l : {Limit{5000, "5001 archives, more than 4096"}, Limit{50000, "bytes, more than 4194304"}}) {
        auto manifest = ArchiveManifest::Parse(Chain(l.links));
        EXPECT_FALSE(manifest);
        const std::string& error = manifest.Error();
        EXPECT_NE(error.find(l.says), std::string::npos) << error.substr(0, 200);
    }
}

TEST(ArchiveLimits, ManifestErrorsQuoteOnlyTheStartOfAName) {
    const std::string huge(100000, 'x');
    // The huge name stands in each place a message might quote it from: an archive's name, a
    // dependency and a variant.
    const std::string cases[] = {
        R"({"format":1,"archives":[{"name":")" + huge + R"(","hash":")" + kHash + R"("}]})",
        R"({"format":1,"archives":[{"name":"a","hash":")" + kHash + R"(","dependencies":[")" + huge + R"("]}]})",
        R"({"format":1,"archives":[],"variants":[")" + huge + R"("]})",
    };
    for (const std::string& text : cases) {
        auto manifest = ArchiveManifest::Parse(text);
        EXPECT_FALSE(manifest);
        const std::string& error = manifest.Error();
        EXPECT_FALSE(error.empty());
        EXPECT_LT(error.size(), 400u) << error.substr(0, 200);
    }
}

TEST(ArchiveLimits, AnEntryDeclaringAHugeSizeIsRefusedWithoutReadingIt) {
    auto zip = MakeZip({{"big", "x"}, {"small", "ok"}});
    // Both the local and the central header of the first entry claim 2 GiB.
    auto patch = [&](std::size_t at) {
        // Writes 0x80000000 low byte first, which is 2 GiB.
        zip[at] = 0;
        zip[at + 1] = 0;
        zip[at + 2] = 0;
        zip[at + 3] = 0x80;
    };
    // The uncompressed size is at offset 22 of a local header and at 24 of a central one. The
    // first local header starts the buffer, so 22 is also its absolute position.
    patch(22);
    // Stops at the first central header, which belongs to "big", so that "small" keeps its true
    // size and must still be readable afterwards.
    for (std::size_t i = 0; i + 4 < zip.size(); ++i)
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) {
            patch(i + 24);
            break;
        }
    Archive archive;
    // Opening succeeds despite the false size; the refusal comes from Read and concerns that entry
    // alone.
    ASSERT_TRUE(archive.OpenMemory(zip)) << archive.Error();
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(archive.Read("big"));
    EXPECT_NE(archive.Error().find("more than"), std::string::npos) << archive.Error();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    auto small = archive.ReadText("small");
    ASSERT_TRUE(small) << archive.Error();
    EXPECT_EQ(*small, "ok");
}

TEST(ArchiveLimits, CacheEntriesAreReadOnlyAsBoundedRegularFiles) {
    TempDir dir;
    const std::string folder = (dir.Path() / "cache").string();
    // Serves only as a cache key here; nothing connects to it.
    const std::string address = "http://127.0.0.1:1/b/1/Android/sounds";
    const std::string bytes = "archive bytes";
    const std::string hash = ContentHash::Of(bytes);
    // Spells out the cache's own naming: the hash of the address, "-h", the content hash and
    // ".zip". With any other name Load would miss the planted entry, and the check that it was
    // dropped would fail.
    const fs::path entry = fs::path(folder) / (ContentHash::Of(address) + "-h" + hash + ".zip");
    struct Case {
        const char* what;
        void (*plant)(const fs::path&);
    };
    // The linked copy holds exactly the bytes the hash was made from, so it can only be refused
    // for being a link.
    const Case cases[] = {
        {"a link to an endless file", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a link to a real copy",
         [](const fs::path& p) {
             std::ofstream(p.string() + ".real") << "archive bytes";
             fs::create_symlink(p.string() + ".real", p);
         }},
        {"a file past the size limit",
         [](const fs::path& p) {
             std::ofstream(p).put('x');
             fs::resize_file(p, ArchiveCache::kMaxEntryBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.plant(entry);
        ArchiveCache cache(folder);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(cache.Load(address, hash)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << c.what;
        // symlink_status looks at the link itself. Following it would report a link with a missing
        // target as absent although the entry was still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(entry))) << c.what << ": the entry is dropped";
    }
}
