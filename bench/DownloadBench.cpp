#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PairedTimer.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"
#include "online/AssetManager.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/content/ArchiveManifest.h"
#include "platform/content/ContentHash.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"

// A first start's downloads from bakery-server on loopback: the manifest, then the
// seven archives one after another, each through ArchiveLoader and HttpClient with
// the game's request headers, checked against its hash and stored in an empty
// device cache; against libcurl in this process fetching the same eight addresses
// over one kept connection, as the game keeps one client for all its requests,
// hashing each body once and writing it to a file: the same useful work.
namespace {

using namespace bakery;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// In the order a first start asks for them: the main scene's dependencies, then the scene.
const std::vector<std::string> kArchives{"textures.4x", "sounds", "fonts",      "animations",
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

// The game's first start can be no faster than libcurl moving the same bytes:
// one easy handle, kept (and its connection reused) across the eight requests,
// with the same headers, into memory; each body's content hash taken once and the
// body written to a file in `folder`, as a cache must.
class CurlBaseline {
public:
    explicit CurlBaseline(fs::path folder) : curl_(curl_easy_init()), folder_(std::move(folder)) {
        fs::create_directories(folder_);
        for (const auto& [name, value] : AssetManager::RequestHeaders())
            headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &CurlBaseline::Write);
        curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body_);
        curl_easy_setopt(curl_, CURLOPT_FAILONERROR, 1L);
    }
    ~CurlBaseline() {
        curl_slist_free_all(headers_);
        curl_easy_cleanup(curl_);
    }
    // Bytes received, or -1 when a request failed.
    long long FetchAll(const std::vector<std::string>& urls) {
        long long bytes = 0;
        for (size_t i = 0; i < urls.size(); ++i) {
            body_.clear();
            curl_easy_setopt(curl_, CURLOPT_URL, urls[i].c_str());
            if (curl_easy_perform(curl_) != CURLE_OK) return -1;
            const std::string hash = ContentHash::Of(std::string_view(body_));
            std::ofstream out(folder_ / (std::to_string(i) + "-" + hash), std::ios::binary | std::ios::trunc);
            out.write(body_.data(), std::streamsize(body_.size()));
            if (!out) return -1;
            bytes += static_cast<long long>(body_.size());
        }
        return bytes;
    }

private:
    static size_t Write(char* data, size_t size, size_t n, void* user) {
        static_cast<std::string*>(user)->append(data, size * n);
        return size * n;
    }
    CURL* curl_;
    curl_slist* headers_ = nullptr;
    fs::path folder_;
    std::string body_;
};

// Manifest and archives through the loader into an empty cache; false with the
// reason in `error`.
bool FirstStart(Downloads& d, HttpClient& http, ArchiveCache& cache, ArchiveLoader& loader, size_t& bytes,
                std::string& error) {
    const auto& headers = AssetManager::RequestHeaders();
    cache.Clear();
    bytes = 0;
    auto manifestReq = loader.FetchVersion(d.base + "Android", 1, headers);
    if (!Wait(http, *manifestReq) || manifestReq->fromCache) {
        error = "manifest: " + manifestReq->error;
        return false;
    }
    bytes += size_t(manifestReq->http.BytesReceived());
    auto text = manifestReq->archive->ReadText(ArchiveManifest::kEntryName);
    auto manifest = ArchiveManifest::Parse(text ? *text : std::string());
    if (!manifest) {
        error = "the manifest does not parse";
        return false;
    }
    for (const std::string& name : kArchives) {
        auto req = loader.Fetch(d.base + name, manifest->Hash(name), headers);
        if (!Wait(http, *req) || req->fromCache) {
            error = name + ": " + req->error;
            return false;
        }
        bytes += size_t(req->http.BytesReceived());
    }
    return true;
}

void BM_DownloadFirstStartAgainstLibcurl(benchmark::State& state) {
    Downloads& d = Server();
    if (!d.error.empty()) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    HttpClient http;
    ArchiveCache cache(d.cacheDir.string());
    ArchiveLoader loader(http, cache);
    CurlBaseline curl(d.temp.Path() / "baseline");
    PairedTimer timer;
    size_t bytes = 0;
    long long curlBytes = 0;
    std::string error;
    for (auto _ : state) {
        bool ok = true;
        state.SetIterationTime(timer.Game([&] { ok = FirstStart(d, http, cache, loader, bytes, error); }));
        timer.Baseline([&] { curlBytes = curl.FetchAll(d.Addresses()); });
        if (!ok || curlBytes < 0) {
            state.SkipWithError(ok ? "libcurl could not fetch the archives" : error.c_str());
            return;
        }
    }
    // Same bytes both ways, or the comparison means nothing.
    if (curlBytes != static_cast<long long>(bytes)) {
        state.SkipWithError(
            ("libcurl received " + std::to_string(curlBytes) + " bytes, the game " + std::to_string(bytes)).c_str());
        return;
    }
    timer.Report(state);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_DownloadFirstStartAgainstLibcurl)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
