#include "platform/content/ArchiveLoader.h"

#include <span>

#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

std::shared_ptr<Archive> Open(std::vector<uint8_t> bytes, std::string& error) {
    auto archive = std::make_shared<Archive>();
    if (!archive->OpenMemory(std::move(bytes))) {
        error = "unreadable archive: " + archive->Error();
        return nullptr;
    }
    return archive;
}

} // namespace

std::shared_ptr<ArchiveRequest> ArchiveLoader::Fetch(const std::string& address, const std::string& hash,
                                                     const HttpHeaders& headers) {
    return Start(address, hash, 0, headers);
}

std::shared_ptr<ArchiveRequest> ArchiveLoader::FetchVersion(const std::string& address, uint32_t version,
                                                            const HttpHeaders& headers) {
    return Start(address, "", version, headers);
}

bool ArchiveLoader::IsCached(const std::string& address, const std::string& hash) const {
    return cache_.Has(address, hash);
}

bool ArchiveLoader::ClearCache() { return cache_.Clear(); }

std::shared_ptr<ArchiveRequest> ArchiveLoader::Start(const std::string& address, const std::string& hash,
                                                     uint32_t version, const HttpHeaders& headers) {
    auto req = std::make_shared<ArchiveRequest>();
    req->address = address;
    const bool byVersion = hash.empty();

    // A manifest is cached by version number, which a local build of the content
    // does not move; reading a local file costs no download, so take it fresh.
    const bool local = address.rfind("file://", 0) == 0;
    auto cached = byVersion ? (local ? std::nullopt : cache_.LoadVersion(address, version)) : cache_.Load(address, hash);
    if (cached) {
        req->archive = Open(std::move(*cached), req->error);
        if (req->archive) {
            req->fromCache = true;
            req->isDone = true;
            Log::Info("Archive " + address + " taken from the cache");
            return req;
        }
        // Right hash but unreadable: nothing to keep; fetch it again.
        Log::Warning("Cached archive " + address + " is unreadable; fetching it again");
        req->error.clear();
    }

    std::weak_ptr<ArchiveRequest> weak = req;
    ArchiveCache* cache = &cache_;
    req->http = http_.Get(address, headers, [weak, cache, address, hash, version, byVersion](const HttpResponse& r) {
        auto req = weak.lock();
        if (!req) return;
        req->statusCode = r.statusCode;
        if (r.isNetworkError || r.isHttpError) {
            req->error = r.error.empty() ? "request failed" : r.error;
        } else {
            // From a byte pointer range: one memmove instead of a char-to-byte loop.
            const auto* body = reinterpret_cast<const uint8_t*>(r.body.data());
            std::vector<uint8_t> bytes(body, body + r.body.size());
            std::string storeError;
            const bool stored = byVersion ? cache->StoreVersion(address, version, bytes, &storeError)
                                          : cache->Store(address, hash, bytes, &storeError);
            if (!stored) req->error = storeError.empty() ? "could not store " + address : storeError;
            else req->archive = Open(std::move(bytes), req->error);
            if (req->archive) Log::Info("Archive " + address + " fetched (" + std::to_string(r.body.size()) + " bytes)");
            if (!req->archive && req->error.empty()) req->error = "no archive at " + address;
        }
        req->isDone = true;
    });
    if (!req->http.IsValid()) {
        req->error = "could not start the request for " + address;
        req->isDone = true;
    }
    return req;
}

} // namespace bakery

namespace bakery {
namespace {
ArchiveLoader* g_currentArchiveLoader = nullptr;
} // namespace

ArchiveLoader* ArchiveLoader::Current() { return g_currentArchiveLoader; }
void ArchiveLoader::SetCurrent(ArchiveLoader* value) { g_currentArchiveLoader = value; }

} // namespace bakery
