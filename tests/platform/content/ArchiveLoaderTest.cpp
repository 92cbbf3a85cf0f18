/*
 * Tests how archives are fetched, checked, cached and handed out, using a real server process. The
 * fixture stores one zip under a folder that mirrors the URL path, and Wait polls the shared
 * HttpClient until a request is done. Fetch keys an archive by address and content hash,
 * FetchVersion by address and version number. Tests stop the server, damage the cache or change
 * the served file to show where an archive came from; cache hits and local files are expected to
 * be done when the call returns.
 */
#include "platform/content/ArchiveLoader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "support/ZipBytes.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ContentHash.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"

using namespace bakery;
using namespace bakery::test;
namespace fs = std::filesystem;

namespace {

// The declaration order matters: cache takes its folder from dir, and loader is built over http
// and cache. On destruction loader therefore goes before both of them, and dir goes last.
struct LoaderTest : ::testing::Test {
    TempDir dir;
    std::string zip;
    std::string hash;
    std::unique_ptr<ServerProcess> server;
    HttpClient http;
    ArchiveCache cache{(dir.Path() / "cache").string()};
    ArchiveLoader loader{http, cache};

    void SetUp() override {
        auto bytes = MakeZip({{"hello.txt", "hello baker"}});
        zip.assign(bytes.begin(), bytes.end());
        hash = ContentHash::Of(zip);
        dir.Write("srv/b/1/Android/sounds", zip);
        StartServer();
    }
    void StartServer() {
        // Port 0 lets the system pick a free port, so a restarted server may have a new address
        // and Url() has to be asked again.
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", (dir.Path() / "srv").string()});
        ASSERT_NE(server->Port(), 0);
    }
    std::string Url() const { return server->BaseUrl() + "/b/1/Android/sounds"; }

    std::shared_ptr<ArchiveRequest> Wait(std::shared_ptr<ArchiveRequest> r) {
        // Requests advance only as http is polled. The loop gives up after 500 rounds of 2 ms,
        // about one second plus the polling, and returns the request even if it is unfinished, so
        // callers check isDone, error or archive.
        for (int i = 0; i < 500 && !r->isDone; ++i) {
            http.Poll();
            if (!r->isDone) usleep(2000);
        }
        return r;
    }
};

} // namespace

TEST_F(LoaderTest, DownloadsOnceThenLoadsFromTheCache) {
    auto first = Wait(loader.Fetch(Url(), hash));
    ASSERT_TRUE(first->isDone);
    ASSERT_EQ(first->error, "");
    EXPECT_FALSE(first->fromCache);
    ASSERT_TRUE(first->archive);
    EXPECT_EQ(first->archive->ReadText("hello.txt"), "hello baker");
    EXPECT_TRUE(loader.IsCached(Url(), hash));

    server->Stop(); // the cache needs no server
    // Not passed to Wait, because a cached archive has to be complete without a single poll.
    auto second = loader.Fetch(Url(), hash);
    EXPECT_TRUE(second->isDone) << "a cached archive is there at once";
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->archive->ReadText("hello.txt"), "hello baker");
}

TEST_F(LoaderTest, DamagedCacheEntriesAreFetchedAgain) {
    // Fills the cache, so that the first case has an entry to damage.
    ASSERT_EQ(Wait(loader.Fetch(Url(), hash))->error, "");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"altered",
         [](const fs::path& p) {
             // Changes one byte in place. The file keeps its length, so a size check alone would
             // not notice.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(40);
             f.put('#');
         }},
        {"emptied", [](const fs::path& p) { std::ofstream(p, std::ios::trunc); }},
    };
    for (const auto& c : cases) {
        for (const auto& e : fs::directory_iterator(cache.Folder())) c.damage(e.path());
        auto r = Wait(loader.Fetch(Url(), hash));
        ASSERT_EQ(r->error, "") << c.name;
        EXPECT_FALSE(r->fromCache) << c.name << ": the damaged copy must not be used";
        EXPECT_EQ(r->archive->ReadText("hello.txt"), "hello baker") << c.name;
        // The second fetch shows that the good download replaced the damaged entry, and it leaves
        // a sound one for the next case.
        EXPECT_TRUE(Wait(loader.Fetch(Url(), hash))->fromCache) << c.name << ": stored again";
    }
}

TEST_F(LoaderTest, FailuresAreReportedAndRetryWorksOnceTheServerIsBack) {
    auto missing = Wait(loader.Fetch(server->BaseUrl() + "/b/1/Android/nothing", hash));
    EXPECT_TRUE(missing->isDone);
    EXPECT_NE(missing->error.find("404"), std::string::npos) << missing->error;
    EXPECT_EQ(missing->statusCode, 404);

    // This hash is well formed, so the archive is downloaded first and refused afterwards; a
    // malformed hash is refused without any request.
    auto wrongHash = Wait(loader.Fetch(Url(), std::string(32, '0')));
    EXPECT_NE(wrongHash->error, "") << "a download that does not match its hash is refused";
    EXPECT_FALSE(wrongHash->archive);

    // Copied before the stop, since StartServer later replaces the server and with it the port in
    // Url().
    const std::string url = Url();
    server->Stop();
    auto down = Wait(loader.Fetch(url, hash));
    EXPECT_NE(down->error, "");
    EXPECT_FALSE(loader.IsCached(url, hash));

    // Back on another port: the same content under the new address loads.
    StartServer();
    auto back = Wait(loader.Fetch(Url(), hash));
    EXPECT_EQ(back->error, "");
    ASSERT_TRUE(back->archive);
}

TEST_F(LoaderTest, ManifestArchivesAreKeyedByVersion) {
    auto v1 = Wait(loader.FetchVersion(Url(), 1));
    ASSERT_EQ(v1->error, "");
    server->Stop();
    EXPECT_TRUE(loader.FetchVersion(Url(), 1)->fromCache);
    // With the server down only the cache can answer, and it holds version 1 alone, so version 2
    // must fail.
    EXPECT_FALSE(Wait(loader.FetchVersion(Url(), 2))->archive) << "a new version is fetched, not taken from the cache";
    loader.ClearCache();
    // The same request succeeded before the cache was cleared, which proves that it had been
    // served from there.
    EXPECT_FALSE(Wait(loader.FetchVersion(Url(), 1))->archive);
}

TEST_F(LoaderTest, AnArchiveWithoutAManifestHashIsRefusedUnfetched) {
    for (const std::string& noHash : {std::string(), std::string("not-a-hash")}) {
        auto r = loader.Fetch(Url(), noHash);
        EXPECT_TRUE(r->isDone);
        EXPECT_FALSE(r->archive);
        EXPECT_NE(r->error.find("not in the manifest"), std::string::npos) << r->error;
    }
    // Waits up to 0.3 s for a request line from the server; an empty result means that none came.
    EXPECT_EQ(server->NextLine("GET ", 0.3), "") << "nothing is downloaded for it";
    // The cache folder may not have been created at all, which counts as nothing stored.
    EXPECT_TRUE(!fs::exists(dir.Path() / "cache") || fs::is_empty(dir.Path() / "cache"));
}

TEST_F(LoaderTest, ARefusedManifestIsNeverCachedAndARefusedCachedCopyIsFetchedAgain) {
    const std::string good = "good";
    // Runs on the opened archive before it is accepted. The text passed to Fail becomes the
    // request's error, word for word.
    auto check = [&](Archive& a) -> Status {
        auto text = a.ReadText("hello.txt");
        return text && text->find(good) != std::string::npos ? Status() : Status::Fail("not a manifest we take");
    };
    // The server's copy says "hello baker": refused, and nothing is kept.
    auto refused = Wait(loader.FetchVersion(Url(), 1, {}, check));
    EXPECT_EQ(refused->error, "not a manifest we take");
    EXPECT_FALSE(refused->archive);
    EXPECT_FALSE(cache.HasVersion(Url(), 1));

    // An accepted copy is cached; once its reader refuses it, it is dropped and fetched anew.
    auto bytes = MakeZip({{"hello.txt", "good baker"}});
    dir.Write("srv/b/1/Android/sounds", std::string(bytes.begin(), bytes.end()));
    auto accepted = Wait(loader.FetchVersion(Url(), 1, {}, check));
    ASSERT_EQ(accepted->error, "");
    EXPECT_TRUE(cache.HasVersion(Url(), 1));
    // Refuses every archive. The cached copy is turned down and dropped, then the server's copy is
    // fetched and turned down as well, so the request ends with fromCache false and nothing
    // stored.
    auto strict = [](Archive&) -> Status { return Status::Fail("refused"); };
    auto again = Wait(loader.FetchVersion(Url(), 1, {}, strict));
    EXPECT_FALSE(again->fromCache);
    EXPECT_FALSE(cache.HasVersion(Url(), 1)) << "the refused cached copy is gone";

    // Fresh reads the server even with a good cached copy, and replaces that copy.
    ASSERT_TRUE(Wait(loader.FetchVersion(Url(), 1, {}, check))->archive);
    auto newer = MakeZip({{"hello.txt", "good baker, newer"}});
    dir.Write("srv/b/1/Android/sounds", std::string(newer.begin(), newer.end()));
    // The final true asks for a fresh read. Without it the cached "good baker" would be returned
    // and the newer file on the server would go unnoticed.
    auto fresh = Wait(loader.FetchVersion(Url(), 1, {}, check, true));
    ASSERT_TRUE(fresh->archive);
    EXPECT_FALSE(fresh->fromCache);
    EXPECT_EQ(*fresh->archive->ReadText("hello.txt"), "good baker, newer");
    auto cached = loader.FetchVersion(Url(), 1, {}, check);
    ASSERT_TRUE(cached->fromCache);
    EXPECT_EQ(*cached->archive->ReadText("hello.txt"), "good baker, newer");
}

TEST_F(LoaderTest, AHashMismatchIsMarkedSoTheCallerCanReadTheManifestAgain) {
    auto r = Wait(loader.Fetch(Url(), std::string(32, 'a')));
    EXPECT_TRUE(r->hashMismatch);
    EXPECT_NE(r->error.find("the manifest says"), std::string::npos) << r->error;
    // A 404 says nothing about the manifest being out of date, so it must not carry the mismatch
    // mark.
    auto missing = Wait(loader.Fetch(server->BaseUrl() + "/b/1/Android/none", hash));
    EXPECT_FALSE(missing->hashMismatch);
}

TEST(LoaderCache, ACacheThatCannotBeWrittenCostsOnlyTheCaching) {
    auto bytes = MakeZip({{"hello.txt", "hello baker"}});
    const std::string zip(bytes.begin(), bytes.end());
    const std::string hash = ContentHash::Of(zip);
    struct Case {
        const char* what;
        void (*block)(const fs::path& cacheFolder, const std::string& entryName);
    };
    // Each case blocks the cache in a different place: the first prevents the folder from being
    // made, the second the entry. The inner "x" keeps the blocking folder from being empty, so a
    // plain remove cannot clear it away.
    const Case cases[] = {
        {"a file where the folder should be",
         [](const fs::path& c, const std::string&) { std::ofstream(c.string()) << "in the way"; }},
        {"a folder where the entry should be",
         [](const fs::path& c, const std::string& entry) { fs::create_directories(c / entry / "x"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("srv/b/1/Android/sounds", zip);
        ServerProcess server({"--port", "0", "--archives", (dir.Path() / "srv").string()});
        ASSERT_NE(server.Port(), 0);
        const std::string url = server.BaseUrl() + "/b/1/Android/sounds";
        const fs::path folder = dir.Path() / "cache";
        // The obstacle is placed before the cache object exists, under the exact entry name that
        // the download would be stored as.
        c.block(folder, ContentHash::Of(url) + "-h" + hash + ".zip");
        HttpClient http;
        ArchiveCache cache(folder.string());
        ArchiveLoader loader(http, cache);
        // The log is shared by the whole process, so it is emptied for each case to count only
        // that case's warnings.
        Log::Clear();
        // Nothing could be stored in the first round, so the second downloads again and meets the
        // same obstacle, yet only one warning may result.
        for (int round = 0; round < 2; ++round) {
            auto r = loader.Fetch(url, hash);
            ASSERT_TRUE(http.RunUntilDone(r->http, 5)) << c.what;
            http.Poll();
            EXPECT_EQ(r->error, "") << c.what;
            ASSERT_TRUE(r->archive) << c.what;
            EXPECT_EQ(*r->archive->ReadText("hello.txt"), "hello baker");
        }
        int warnings = 0;
        for (const LogEntry& e : Log::Entries())
            warnings += e.text.find("Cannot cache downloaded archives") != std::string::npos;
        EXPECT_EQ(warnings, 1) << c.what << ": warned once";
    }
}

// Content beside the program is a file:// address: read in the call that asks, so
// the loading screen spends no frames waiting on it, and checked and cached as a
// download is.
TEST_F(LoaderTest, ALocalFileIsReadAtOnceAndCheckedAsADownloadIs) {
    dir.Write("srv/b/1/Android/my sounds", zip);
    const std::string folder = "file://" + (dir.Path() / "srv/b/1/Android").string();
    const struct {
        const char* what;
        std::string address;
        std::string hash;
        bool good;
    } cases[] = {
        {"a file", folder + "/sounds", hash, true},
        {"a name with an escaped space", folder + "/my%20sounds", hash, true},
        {"no such file", folder + "/fonts", hash, false},
        {"a folder", folder, hash, false},
        {"other bytes than the manifest's", folder + "/sounds", ContentHash::Of(std::string("other")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No Wait here: even the failing cases must be done when Fetch returns.
        auto r = loader.Fetch(c.address, c.hash);
        ASSERT_TRUE(r->isDone);
        EXPECT_FALSE(r->fromCache);
        if (!c.good) {
            EXPECT_FALSE(r->archive);
            EXPECT_FALSE(r->error.empty());
            EXPECT_FALSE(loader.IsCached(c.address, c.hash));
            continue;
        }
        EXPECT_EQ(r->error, "");
        ASSERT_TRUE(r->archive);
        EXPECT_EQ(r->archive->ReadText("hello.txt"), "hello baker");
        EXPECT_TRUE(loader.IsCached(c.address, c.hash));
    }
    auto wrong = loader.Fetch(folder + "/sounds", ContentHash::Of(std::string("other")));
    EXPECT_TRUE(wrong->hashMismatch);

    // A file on another host is the HTTP client's to fetch, frame by frame.
    auto remote = loader.Fetch("file://localhost" + (dir.Path() / "srv/b/1/Android/sounds").string(), hash);
    EXPECT_FALSE(remote->isDone);
    // Cancelled so that the request is not left running when the fixture is torn down.
    remote->Cancel();

    // The same limit as a download's, and no address that is not a plain path.
    const std::string file = folder + "/sounds";
    // The result has two levels: an empty optional means that the address is not a plain local
    // path, while a response with isNetworkError means that it is one but could not be read.
    std::optional<HttpResponse> big = ReadLocalFile(file, zip.size() - 1);
    ASSERT_TRUE(big);
    EXPECT_TRUE(big->isNetworkError);
    EXPECT_TRUE(big->body.empty());
    EXPECT_NE(big->error.find("larger than"), std::string::npos) << big->error;
    // The limit is inclusive: a file of exactly zip.size() bytes is read whole, and one byte less
    // refuses it.
    std::optional<HttpResponse> whole = ReadLocalFile(file, zip.size());
    ASSERT_TRUE(whole);
    EXPECT_FALSE(whole->isNetworkError);
    EXPECT_EQ(whole->body, zip);
    for (const std::string& notLocal : {std::string("http://example.invalid/sounds"), folder + "/so%00unds",
                                        folder + "/sounds?x=1", folder + "/bad%2", std::string("file://")})
        EXPECT_FALSE(ReadLocalFile(notLocal, 1 << 20)) << notLocal;
}

// An archive read ahead from the cache serves its next request without the file
// being read again, once, and only under its own address and hash.
TEST_F(LoaderTest, AnArchiveOfferedAheadServesItsNextRequestOnce) {
    Log::SetEcho(false);
    // Kept as a copy because Url() needs the server, which is destroyed below.
    const std::string url = Url();
    ASSERT_EQ(Wait(loader.Fetch(url, hash))->error, "");
    auto ahead = std::make_shared<Archive>();
    ASSERT_TRUE(ahead->OpenMemory(std::vector<uint8_t>(zip.begin(), zip.end())));
    std::string upper = hash;
    // The offer is made with the hash in capitals and fetched in lower case, so the two must match
    // regardless of case. The cast is needed because toupper is undefined for negative char
    // values.
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    loader.Offer(url, upper, ahead);
    // An offer with a malformed hash must be ignored and must not displace the valid one for the
    // same address.
    loader.Offer(url, "not a hash", std::make_shared<Archive>());
    server.reset(); // nothing could be fetched now
    // Clears the cache directly, since loader.ClearCache would also drop the offer. With no server
    // and no stored file, the offered archive is the only possible source.
    ASSERT_TRUE(cache.Clear());

    auto other = loader.Fetch(url + "2", hash);
    EXPECT_NE(other->archive, ahead) << "another address";
    auto taken = loader.Fetch(url, hash);
    EXPECT_TRUE(taken->isDone);
    EXPECT_TRUE(taken->fromCache);
    EXPECT_EQ(taken->error, "");
    EXPECT_EQ(taken->archive, ahead);
    auto again = Wait(loader.Fetch(url, hash));
    // Taking the offer did not write it to the cache, so this request has to go to the network and
    // fails.
    EXPECT_NE(again->archive, ahead) << "offered once, taken once";
    EXPECT_NE(again->error, "") << "neither cached nor served any more";

    loader.Offer(url, hash, ahead);
    EXPECT_TRUE(loader.ClearCache());
    EXPECT_NE(Wait(loader.Fetch(url, hash))->archive, ahead) << "emptying the cache drops what was offered";
    Log::SetEcho(true);
}
