#include "platform/content/ArchiveLoader.h"

#include <gtest/gtest.h>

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
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", (dir.Path() / "srv").string()});
        ASSERT_NE(server->Port(), 0);
    }
    std::string Url() const { return server->BaseUrl() + "/b/1/Android/sounds"; }

    std::shared_ptr<ArchiveRequest> Wait(std::shared_ptr<ArchiveRequest> r) {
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

    server->Stop();  // the cache needs no server
    auto second = loader.Fetch(Url(), hash);
    EXPECT_TRUE(second->isDone) << "a cached archive is there at once";
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->archive->ReadText("hello.txt"), "hello baker");
}

TEST_F(LoaderTest, DamagedCacheEntriesAreFetchedAgain) {
    ASSERT_EQ(Wait(loader.Fetch(Url(), hash))->error, "");
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"altered", [](const fs::path& p) {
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
        EXPECT_TRUE(Wait(loader.Fetch(Url(), hash))->fromCache) << c.name << ": stored again";
    }
}

TEST_F(LoaderTest, FailuresAreReportedAndRetryWorksOnceTheServerIsBack) {
    auto missing = Wait(loader.Fetch(server->BaseUrl() + "/b/1/Android/nothing", hash));
    EXPECT_TRUE(missing->isDone);
    EXPECT_NE(missing->error.find("404"), std::string::npos) << missing->error;
    EXPECT_EQ(missing->statusCode, 404);

    auto wrongHash = Wait(loader.Fetch(Url(), std::string(32, '0')));
    EXPECT_NE(wrongHash->error, "") << "a download that does not match its hash is refused";
    EXPECT_FALSE(wrongHash->archive);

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
    EXPECT_FALSE(Wait(loader.FetchVersion(Url(), 2))->archive) << "a new version is fetched, not taken from the cache";
    loader.ClearCache();
    EXPECT_FALSE(Wait(loader.FetchVersion(Url(), 1))->archive);
}

TEST_F(LoaderTest, AnArchiveWithoutAManifestHashIsRefusedUnfetched) {
    for (const std::string& noHash : {std::string(), std::string("not-a-hash")}) {
        auto r = loader.Fetch(Url(), noHash);
        EXPECT_TRUE(r->isDone);
        EXPECT_FALSE(r->archive);
        EXPECT_NE(r->error.find("not in the manifest"), std::string::npos) << r->error;
    }
    EXPECT_EQ(server->NextLine("GET ", 0.3), "") << "nothing is downloaded for it";
    EXPECT_TRUE(!fs::exists(dir.Path() / "cache") || fs::is_empty(dir.Path() / "cache"));
}

TEST_F(LoaderTest, ARefusedManifestIsNeverCachedAndARefusedCachedCopyIsFetchedAgain) {
    const std::string good = "good";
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
    auto strict = [](Archive&) -> Status { return Status::Fail("refused"); };
    auto again = Wait(loader.FetchVersion(Url(), 1, {}, strict));
    EXPECT_FALSE(again->fromCache);
    EXPECT_FALSE(cache.HasVersion(Url(), 1)) << "the refused cached copy is gone";

    // Fresh reads the server even with a good cached copy, and replaces that copy.
    ASSERT_TRUE(Wait(loader.FetchVersion(Url(), 1, {}, check))->archive);
    auto newer = MakeZip({{"hello.txt", "good baker, newer"}});
    dir.Write("srv/b/1/Android/sounds", std::string(newer.begin(), newer.end()));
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
        c.block(folder, ContentHash::Of(url) + "-h" + hash + ".zip");
        HttpClient http;
        ArchiveCache cache(folder.string());
        ArchiveLoader loader(http, cache);
        Log::Clear();
        for (int round = 0; round < 2; ++round) {
            auto r = loader.Fetch(url, hash);
            ASSERT_TRUE(http.RunUntilDone(r->http, 5)) << c.what;
            http.Poll();
            EXPECT_EQ(r->error, "") << c.what;
            ASSERT_TRUE(r->archive) << c.what;
            EXPECT_EQ(*r->archive->ReadText("hello.txt"), "hello baker");
        }
        int warnings = 0;
        for (const LogEntry& e : Log::Entries()) warnings += e.text.find("Cannot cache downloaded archives") != std::string::npos;
        EXPECT_EQ(warnings, 1) << c.what << ": warned once";
    }
}
