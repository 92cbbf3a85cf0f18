#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/net/RequestHandle.h"

namespace bakery {

class Archive;
class ArchiveCache;
class HttpClient;

// One archive being fetched: from the cache at once, or downloaded, checked and
// stored. Poll it once a frame; it is done when isDone is set.
struct ArchiveRequest {
    std::string address;
    bool isDone = false;
    bool fromCache = false;
    std::string error;              // non-empty: the archive could not be had
    long statusCode = 0;
    std::shared_ptr<Archive> archive; // set on success
    RequestHandle http;

    float Progress() const { return isDone ? 1.0f : http.DownloadProgress(); }
    void Cancel() { http.Cancel(); }
};

// Archives by address, through the device cache. An archive is keyed by its
// content hash; the manifest archive, whose hash nobody knows beforehand, by a
// version number.
class ArchiveLoader {
public:
    ArchiveLoader(HttpClient& http, ArchiveCache& cache) : http_(http), cache_(cache) {}

    // The run's loader, set up by the program before the first scene; null without one.
    static ArchiveLoader* Current();
    static void SetCurrent(ArchiveLoader* loader);

    std::shared_ptr<ArchiveRequest> Fetch(const std::string& address, const std::string& hash,
                                          const HttpHeaders& headers = {});
    std::shared_ptr<ArchiveRequest> FetchVersion(const std::string& address, uint32_t version,
                                                 const HttpHeaders& headers = {});
    bool IsCached(const std::string& address, const std::string& hash) const;
    bool ClearCache();

    ArchiveCache& Cache() { return cache_; }

private:
    std::shared_ptr<ArchiveRequest> Start(const std::string& address, const std::string& hash, uint32_t version,
                                          const HttpHeaders& headers);
    HttpClient& http_;
    ArchiveCache& cache_;
};

} // namespace bakery
