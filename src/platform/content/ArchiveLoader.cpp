#include "platform/content/ArchiveLoader.h"

#include <span>

#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ContentHash.h"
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

std::shared_ptr<ArchiveRequest> Failed(const std::string& address, std::string error) {
    auto req = std::make_shared<ArchiveRequest>();
    req->address = address;
    req->error = std::move(error);
    req->isDone = true;
    return req;
}

} // namespace

std::shared_ptr<ArchiveRequest> ArchiveLoader::Fetch(const std::string& address, const std::string& hash,
                                                     const HttpHeaders& headers) {
    // Without a hash nothing could tell a right download from a wrong one.
    if (!ContentHash::IsValid(hash)) return Failed(address, "unknown archive " + address + ": not in the manifest");
    return Start(address, ContentHash::Normalize(hash), 0, headers, {}, false);
}

std::shared_ptr<ArchiveRequest> ArchiveLoader::FetchVersion(const std::string& address, uint32_t version,
                                                            const HttpHeaders& headers, Check check, bool fresh) {
    return Start(address, "", version, headers, std::move(check), fresh);
}

bool ArchiveLoader::IsCached(const std::string& address, const std::string& hash) const {
    return cache_.Has(address, hash);
}

bool ArchiveLoader::ClearCache() { return cache_.Clear(); }

std::shared_ptr<ArchiveRequest> ArchiveLoader::Start(const std::string& address, const std::string& hash,
                                                     uint32_t version, const HttpHeaders& headers, Check check,
                                                     bool fresh) {
    auto req = std::make_shared<ArchiveRequest>();
    req->address = address;
    const bool byVersion = hash.empty();

    // A manifest is cached by version number, which a local build of the content
    // does not move; reading a local file costs no download, so take it fresh.
    const bool local = address.rfind("file://", 0) == 0;
    std::optional<std::vector<uint8_t>> cached;
    if (!byVersion) cached = cache_.Load(address, hash);
    else if (!local && !fresh) cached = cache_.LoadVersion(address, version);
    if (cached) {
        req->archive = Open(std::move(*cached), req->error);
        Status accepted = req->archive && check ? check(*req->archive) : Status();
        if (req->archive && accepted) {
            req->fromCache = true;
            req->isDone = true;
            Log::Info("Archive " + address + " taken from the cache");
            return req;
        }
        // A copy that does not open or is refused would be refused at every start.
        Log::Warning("Cached archive " + address + " is " +
                     (req->archive ? "refused (" + accepted.Error() + ")" : std::string("unreadable")) +
                     "; fetching it again");
        if (byVersion) cache_.DropVersion(address, version);
        req->archive = nullptr;
        req->error.clear();
    }

    HttpRequest request;
    request.url = address;
    request.headers = headers;
    request.maxBodyBytes = ArchiveCache::kMaxEntryBytes;
    std::weak_ptr<ArchiveRequest> weak = req;
    ArchiveCache* cache = &cache_;
    std::shared_ptr<bool> warned = cacheWarned_;
    req->http = http_.Send(std::move(request), [weak, cache, warned, address, hash, version, byVersion,
                                                check = std::move(check)](const HttpResponse& r) {
        auto req = weak.lock();
        if (!req) return;
        req->statusCode = r.statusCode;
        req->isDone = true;
        if (r.isNetworkError || r.isHttpError) {
            req->error = r.error.empty() ? "request failed" : r.error;
            return;
        }
        // From a byte pointer range: one memmove instead of a char-to-byte loop.
        const auto* body = reinterpret_cast<const uint8_t*>(r.body.data());
        std::vector<uint8_t> bytes(body, body + r.body.size());
        if (!byVersion) {
            const std::string actual = ContentHash::Of(bytes);
            if (actual != hash) {
                req->hashMismatch = true;
                req->error = "archive " + address + " has hash " + actual + ", the manifest says " + hash;
                return;
            }
        }
        // A manifest is checked before it is kept; an archive's hash already says it is the right one.
        std::shared_ptr<Archive> archive;
        if (byVersion) {
            archive = Open(bytes, req->error);
            if (!archive) return;
            if (check)
                if (Status accepted = check(*archive); !accepted) {
                    req->error = accepted.Error();
                    return;
                }
        }
        Status stored = byVersion ? cache->StoreVersion(address, version, bytes) : cache->Store(address, hash, bytes);
        if (!stored && !*warned) {
            *warned = true;
            Log::Warning("Cannot cache downloaded archives (" + stored.Error() + "); going on without the cache");
        }
        if (!byVersion) archive = Open(std::move(bytes), req->error);
        if (!archive) return;
        req->archive = std::move(archive);
        Log::Info("Archive " + address + " fetched (" + std::to_string(r.body.size()) + " bytes)");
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
