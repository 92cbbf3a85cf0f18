#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "online/AssetManager.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"

extern char** environ;

// A first start's downloads from bakery-server on loopback: the manifest, then the
// seven archives one after another, each through ArchiveLoader and HttpClient with
// the game's request headers, checked against its hash and stored in an empty
// device cache; against one run of the curl program fetching the same eight
// addresses in order to /dev/null. One curl invocation for all eight is the fair
// match: it reuses its connection and starts one process, as the game keeps one
// client for all its requests.
namespace {

using namespace bakery;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In the order a first start asks for them: the main scene's dependencies, then the scene.
const std::vector<std::string> kArchives{"textures.4x", "sounds", "fonts", "animations",
                                         "prefabs",     "data",   "scenes/main"};

struct Downloads {
    std::unique_ptr<test::ServerProcess> server;
    std::string base; // ends with "/"
    test::TempDir temp;
    fs::path cacheDir = temp.Path() / "cache";
    std::string error;

    Downloads() {
        Log::SetEcho(false);
        server = std::make_unique<test::ServerProcess>(
            std::vector<std::string>{"--port", "0", "--archives", BAKERY_BINARY_DIR "/archives"});
        if (server->Port() == 0) {
            error = "bakery-server did not start";
            return;
        }
        base = server->BaseUrl() + "/bakery/1/Android/";
    }

    std::vector<std::string> Addresses() const {
        std::vector<std::string> all{base + "Android"};
        for (const auto& a : kArchives) all.push_back(base + a);
        return all;
    }
};

Downloads& Server() {
    static Downloads d;
    return d;
}

bool Wait(HttpClient& http, ArchiveRequest& req) {
    if (!req.isDone) http.RunUntilDone(req.http, 30);
    return req.isDone && req.error.empty() && req.archive;
}

void BM_DownloadAllArchivesThroughLoader(benchmark::State& state) {
    Downloads& d = Server();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    HttpClient http;
    ArchiveCache cache(d.cacheDir.string());
    ArchiveLoader loader(http, cache);
    const auto& headers = AssetManager::RequestHeaders();
    size_t bytes = 0;
    for (auto _ : state) {
        cache.Clear();
        const auto start = Clock::now();
        bytes = 0;
        auto manifestReq = loader.FetchVersion(d.base + "Android", 1, headers);
        if (!Wait(http, *manifestReq) || manifestReq->fromCache) {
            state.SkipWithError(("manifest: " + manifestReq->error).c_str());
            return;
        }
        auto text = manifestReq->archive->ReadText(ArchiveManifest::kEntryName);
        auto manifest = text ? ArchiveManifest::Parse(*text) : std::nullopt;
        if (!manifest) {
            state.SkipWithError("the manifest does not parse");
            return;
        }
        for (const std::string& name : kArchives) {
            auto req = loader.Fetch(d.base + name, manifest->Hash(name), headers);
            if (!Wait(http, *req) || req->fromCache) {
                state.SkipWithError((name + ": " + req->error).c_str());
                return;
            }
            bytes += size_t(req->http.BytesReceived());
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["archiveBytes"] = double(bytes);
}
BENCHMARK(BM_DownloadAllArchivesThroughLoader)->UseManualTime()->Unit(benchmark::kMillisecond);

// Baseline: /usr/bin/curl, one process for the eight addresses, same headers.
void BM_DownloadBaselineCurlProgram(benchmark::State& state) {
    Downloads& d = Server();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    std::vector<std::string> args{"/usr/bin/curl", "--silent", "--show-error", "--fail"};
    for (const auto& [name, value] : AssetManager::RequestHeaders()) {
        args.push_back("--header");
        args.push_back(name + ": " + value);
    }
    for (const std::string& url : d.Addresses()) {
        args.push_back("--output");
        args.push_back("/dev/null");
        args.push_back(url);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = -1;
        int status = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_DownloadBaselineCurlProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
