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
