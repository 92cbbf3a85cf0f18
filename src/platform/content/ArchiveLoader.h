#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/system/Result.h"

#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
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
    std::string error;         // non-empty: the archive could not be had
    bool hashMismatch = false; // the download is not the archive the manifest describes
    long statusCode = 0;
    std::shared_ptr<Archive> archive; // set on success
    RequestHandle http;

    float Progress() const { return isDone ? 1.0f : http.DownloadProgress(); }
    void Cancel() { http.Cancel(); }
};

// Archives by address, through the device cache. An archive is keyed by its
// content hash; the manifest archive, whose hash nobody knows beforehand, by a
// version number.
//
// A cache that cannot be written costs only the caching: the bytes in hand are used
// and one warning is logged.
// The whole of a file:// address on this machine, read at once, as the HTTP
// client would give it (a failure to read is a network error). Nothing for any
// address that is not such a file; a file over `maxBytes` is refused.
std::optional<HttpResponse> ReadLocalFile(const std::string& address, size_t maxBytes);

class ArchiveLoader {
public:
    // Whether a manifest archive is one to use; a refused one is never cached.
    using Check = std::function<Status(Archive&)>;

    ArchiveLoader(HttpClient& http, ArchiveCache& cache) : http_(http), cache_(cache) {}

    // The run's loader, set up by the program before the first scene; null without one.
    static ArchiveLoader* Current();
    static void SetCurrent(ArchiveLoader* loader);

    // An archive the manifest does not list (no valid hash) is refused at once.
    std::shared_ptr<ArchiveRequest> Fetch(const std::string& address, const std::string& hash,
                                          const HttpHeaders& headers = {});
    // A cached copy that fails `check` is dropped and fetched again; `fresh` skips
    // the cache and replaces the cached copy with what the server has now.
    std::shared_ptr<ArchiveRequest> FetchVersion(const std::string& address, uint32_t version,
                                                 const HttpHeaders& headers = {}, Check check = {}, bool fresh = false);
    bool IsCached(const std::string& address, const std::string& hash) const;
    // An archive read from the cache ahead of its request, its hash checked: the
    // next Fetch of it takes this one instead of reading the file again.
    void Offer(const std::string& address, const std::string& hash, std::shared_ptr<Archive> archive);
    // Forgets the archives offered and not taken.
    void DropOffers() { offered_.clear(); }
    bool ClearCache();

    ArchiveCache& Cache() { return cache_; }

private:
    std::shared_ptr<ArchiveRequest> Start(const std::string& address, const std::string& hash, uint32_t version,
                                          const HttpHeaders& headers, Check check, bool fresh);
    HttpClient& http_;
    ArchiveCache& cache_;
    std::shared_ptr<bool> cacheWarned_ = std::make_shared<bool>(false);
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Archive>> offered_;
};

} // namespace bakery
