/*
 * Checks the archive cache on disk, where an entry is found by its address together with a content
 * hash or, for a manifest, a version number. Each test works in a temporary folder of its own and
 * looks at the cache's files directly, to count them or to damage them behind the cache's back. A
 * damaged entry must then read as missing and its file must be gone, so that storing it again is
 * enough to recover.
 */
#include "platform/content/ArchiveCache.h"

#include "platform/content/ContentHash.h"
#include "platform/system/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace bakery;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Gives each test a new root folder and an emptied log, so the files and warnings it finds are its
// own.
class ArchiveCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X's in place with the name it chose.
        char name[] = "/tmp/bakery-cache-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        fs::remove_all(root_);
        Log::SetEcho(true);
    }

    // Does not exist when a test begins, so the cache has to create it. Being one level below
    // root_, it also lets a test look for files that landed beside it.
    std::string Folder() const { return root_ + "/archives"; }
    // Gives an empty list while the folder is missing, where directory_iterator alone would throw.
    // The order of the files is unspecified.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        if (fs::exists(Folder()))
            for (const auto& entry : fs::directory_iterator(Folder())) files.push_back(entry.path());
        return files;
    }
    // The one file the cache holds (tests store a single entry before calling this).
    fs::path OnlyFile() const {
        // A wrong count only marks the test as failed and goes on, so an empty path is returned
        // when there is no file to take.
        auto files = Files();
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }

    std::string root_;
    const std::string address_ = "file:///srv/bakery/1/Android/sounds";
    const Bytes bytes_ = BytesOf("PK pretend archive bytes");
    // Declared after bytes_ because members are initialized in order and this one reads it.
    const std::string hash_ = ContentHash::Of(bytes_);
};

} // namespace

TEST_F(ArchiveCacheTest, StoresAndLoadsByAddressAndHash) {
    ArchiveCache cache(Folder());
    EXPECT_FALSE(cache.Has(address_, hash_));
    EXPECT_FALSE(cache.Load(address_, hash_));

    Status stored = cache.Store(address_, hash_, bytes_);
    ASSERT_TRUE(stored) << stored.Error();
    EXPECT_TRUE(cache.Has(address_, hash_));
    EXPECT_EQ(cache.Load(address_, hash_), bytes_);
    // Another cache over the same folder (the next start of the game) sees it too.
    EXPECT_EQ(ArchiveCache(Folder()).Load(address_, hash_), bytes_);

    // First the right address with another hash, then the right hash with another address: one
    // matching half is not enough.
    const std::string otherHash = ContentHash::Of(std::string("other"));
    EXPECT_FALSE(cache.Has(address_, otherHash));
    EXPECT_FALSE(cache.Has("file:///srv/bakery/1/Android/fonts", hash_));
}

TEST_F(ArchiveCacheTest, RefusesBytesThatDoNotMatchTheirHash) {
    ArchiveCache cache(Folder());
    // The first hash is well formed but belongs to other bytes; the two after it do not have the
    // form of a hash at all. The last of them would climb out of the cache folder if it were put
    // into a file name as it stands.
    Status wrong = cache.Store(address_, ContentHash::Of(std::string("something else")), bytes_);
    EXPECT_FALSE(wrong);
    EXPECT_NE(wrong.Error().find("expected"), std::string::npos) << wrong.Error();
    EXPECT_FALSE(cache.Store(address_, "not-a-hash", bytes_));
    EXPECT_FALSE(cache.Store(address_, "../../../../tmp/x0123456789abcdef0123456", bytes_));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(cache.Has(address_, "not-a-hash"));
}

TEST_F(ArchiveCacheTest, DamagedEntryIsDeletedAndReportedMissing) {
    // The damage is a plain function pointer, so the lambdas below can capture nothing and get the
    // file's path as an argument.
    struct Case {
        const char* what;
        void (*damage)(const fs::path&);
    };
    const Case cases[] = {
        {"altered byte",
         [](const fs::path& p) {
             // Turns the first p of "pretend" into X. The size stays the same, so only the content
             // can give this case away.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(3);
             f.put('X');
         }},
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"emptied", [](const fs::path& p) { fs::resize_file(p, 0); }},
        {"grown", [](const fs::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "tail"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveCache cache(Folder());
        ASSERT_TRUE(cache.Store(address_, hash_, bytes_));
        c.damage(OnlyFile());
        // Emptied after the store, so that the warning looked for below can only come from Load.
        Log::Clear();
        EXPECT_FALSE(cache.Load(address_, hash_));
        EXPECT_TRUE(Log::Contains("is damaged", LogLevel::Warning));
        // Load does more than report the damage: it removes the file, so Has agrees with it
        // afterwards.
        EXPECT_FALSE(cache.Has(address_, hash_));
        EXPECT_TRUE(Files().empty());
        // Fetched again, it loads.
        ASSERT_TRUE(cache.Store(address_, hash_, bytes_));
        EXPECT_EQ(cache.Load(address_, hash_), bytes_);
        // Leaves the folder empty for the next case, since OnlyFile expects exactly one file.
        ASSERT_TRUE(cache.Clear());
    }
}

TEST_F(ArchiveCacheTest, DeletedEntryIsReportedMissing) {
    ArchiveCache cache(Folder());
    ASSERT_TRUE(cache.Store(address_, hash_, bytes_));
    // Removed behind the back of the same cache object that stored it, which must therefore look
    // at the disk and not rely on what it remembers.
    fs::remove(OnlyFile());
    EXPECT_FALSE(cache.Has(address_, hash_));
    EXPECT_FALSE(cache.Load(address_, hash_));
}

TEST_F(ArchiveCacheTest, AddressesWithTheSameContentStayApart) {
    ArchiveCache cache(Folder());
    const std::string a = "file:///srv/bakery/1/Android/prefabs";
    const std::string b = "file:///srv/bakery/2/Android/prefabs";
    ASSERT_TRUE(cache.Store(a, hash_, bytes_));
    ASSERT_TRUE(cache.Store(b, hash_, bytes_));
    EXPECT_EQ(Files().size(), 2u);
    // Damaging one entry never costs the other.
    for (const fs::path& file : Files()) {
        // Cuts whichever file is listed first. It may belong to either address, so the checks
        // below count the loads that succeed and do not name one.
        fs::resize_file(file, 1);
        break;
    }
    int loaded = (cache.Load(a, hash_) ? 1 : 0) + (cache.Load(b, hash_) ? 1 : 0);
    EXPECT_EQ(loaded, 1);
    // The load that failed also deleted its damaged file.
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(ArchiveCacheTest, NewContentForAnAddressReplacesTheOld) {
    ArchiveCache cache(Folder());
    ASSERT_TRUE(cache.Store(address_, hash_, bytes_));
    const Bytes newer = BytesOf("newer archive");
    const std::string newerHash = ContentHash::Of(newer);
    // One address keeps one entry: storing under a new hash removes the file of the old one.
    ASSERT_TRUE(cache.Store(address_, newerHash, newer));
    EXPECT_FALSE(cache.Has(address_, hash_));
    EXPECT_EQ(cache.Load(address_, newerHash), newer);
    EXPECT_EQ(Files().size(), 1u);
}

TEST_F(ArchiveCacheTest, FileNamesNeverComeFromTheAddress) {
    ArchiveCache cache(Folder());
    const std::string hostile = "../../escaped/../../etc/passwd";
    // Such an address is still a valid key. It must store and load like another, and only the file
    // name has to be free of it.
    ASSERT_TRUE(cache.Store(hostile, hash_, bytes_));
    EXPECT_EQ(cache.Load(hostile, hash_), bytes_);
    const fs::path file = OnlyFile();
    EXPECT_EQ(file.parent_path(), fs::path(Folder()));
    EXPECT_EQ(file.filename().string().find(".."), std::string::npos);
    std::vector<fs::path> outside;
    // Walks the whole of root_, so a file written beside the cache folder is found too.
    for (const auto& entry : fs::recursive_directory_iterator(root_))
        if (entry.is_regular_file() && entry.path().parent_path() != fs::path(Folder())) outside.push_back(entry);
    EXPECT_TRUE(outside.empty());
}

TEST_F(ArchiveCacheTest, ManifestIsKeptByVersionAndStillChecked) {
    ArchiveCache cache(Folder());
    const std::string manifest = "file:///srv/bakery/1/Android/Android";
    EXPECT_FALSE(cache.HasVersion(manifest, 1));
    ASSERT_TRUE(cache.StoreVersion(manifest, 1, bytes_));
    EXPECT_TRUE(cache.HasVersion(manifest, 1));
    EXPECT_FALSE(cache.HasVersion(manifest, 2));
    // 11 begins with the stored 1, so a lookup that compared only the start of the version would
    // wrongly find it.
    EXPECT_FALSE(cache.HasVersion(manifest, 11));
    EXPECT_EQ(cache.LoadVersion(manifest, 1), bytes_);
    EXPECT_FALSE(cache.LoadVersion(manifest, 2));

    // A newer version replaces the older one; damage is caught on load.
    const Bytes v2 = BytesOf("manifest two");
    ASSERT_TRUE(cache.StoreVersion(manifest, 2, v2));
    EXPECT_FALSE(cache.HasVersion(manifest, 1));
    // LoadVersion is given no hash to compare with, so the cache has to notice the cut from what
    // it kept itself.
    fs::resize_file(OnlyFile(), 3);
    EXPECT_FALSE(cache.LoadVersion(manifest, 2));
    EXPECT_FALSE(cache.HasVersion(manifest, 2));
}

TEST_F(ArchiveCacheTest, ClearEmptiesTheCache) {
    ArchiveCache cache(Folder());
    EXPECT_TRUE(cache.Clear()); // nothing there yet
    ASSERT_TRUE(cache.Store(address_, hash_, bytes_));
    ASSERT_TRUE(cache.Store("file:///other", hash_, bytes_));
    ASSERT_TRUE(cache.StoreVersion("file:///manifest", 1, bytes_));
    // No Store call of this test made this file, yet Clear has to remove it with the real entries.
    std::ofstream(Folder() + "/.tmp-123-0-left-by-a-crash.zip") << "partial";
    EXPECT_TRUE(cache.Clear());
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(cache.Has(address_, hash_));
    EXPECT_FALSE(cache.HasVersion("file:///manifest", 1));
}

TEST_F(ArchiveCacheTest, UnwritableFolderFailsWithAReason) {
    // A regular file as the parent makes creating the folder fail for every user. Permission bits
    // would not do, as root ignores them.
    std::ofstream(root_ + "/blocker") << "a file where the folder should be";
    ArchiveCache cache(root_ + "/blocker/archives");
    Status stored = cache.Store(address_, hash_, bytes_);
    EXPECT_FALSE(stored);
    EXPECT_FALSE(stored.Error().empty());
    EXPECT_FALSE(cache.Load(address_, hash_));
}
