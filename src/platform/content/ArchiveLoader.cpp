/*
 * Turns an address into an opened archive, trying an offered archive first, then the cache, then a
 * file on this machine and last a download. Fetch and FetchVersion both lead to Start, where an
 * empty hash marks a request by version. Start returns a request that is either already done or
 * waiting on HTTP. Bytes from a local file and from the network go through the same closure, which
 * checks, stores and opens them and fills in the request. The closure holds the request weakly, so
 * an answer to a request nobody keeps is dropped.
 */
#include "platform/content/ArchiveLoader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string_view>

#include "platform/content/Archive.h"
#include "platform/content/ArchiveCache.h"
#include "platform/content/ContentHash.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// Takes the bytes by value: a caller that is finished with them moves them in, one that still has
// to store them passes a copy. The error is touched only on failure.
std::shared_ptr<Archive> Open(std::vector<uint8_t> bytes, std::string& error) {
    auto archive = std::make_shared<Archive>();
    if (!archive->OpenMemory(std::move(bytes))) {
        error = "unreadable archive: " + archive->Error();
        return nullptr;
    }
    return archive;
}

// The value of one hex digit in either case, 'b' giving 'b' - 'a' + 10 = 11, or -1 for anything
// else.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path a file:// address names on this machine ("file:///dir/name", with
// %XX escapes), or nothing for any other address, a host name among them.
std::optional<std::string> LocalPath(const std::string& address) {
    constexpr std::string_view kScheme = "file://";
    if (address.rfind(kScheme, 0) != 0 || address.size() <= kScheme.size() || address[kScheme.size()] != '/')
        return std::nullopt;
    std::string path;
    for (size_t i = kScheme.size(); i < address.size(); ++i) {
        char c = address[i];
        // A bare '?' or '#' would begin a query or a fragment; a file name holding one has to be
        // written with %3F or %23.
        if (c == '?' || c == '#') return std::nullopt;
        if (c == '%') {
            // Both digits must lie inside the address, so a trailing "%4" yields -1 here and is
            // refused below.
            const int hi = i + 2 < address.size() ? HexValue(address[i + 1]) : -1;
            const int lo = hi >= 0 ? HexValue(address[i + 2]) : -1;
            // %00 is refused too, because a zero byte would end the path early in system calls.
            if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
            // "%20" gives 2 * 16 + 0 = 32, a space. The index then skips the two digits, and the
            // loop's own step passes the last of them.
            c = static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        path += c;
    }
    return path;
}

} // namespace

std::optional<HttpResponse> ReadLocalFile(const std::string& address, size_t maxBytes) {
    const std::optional<std::string> path = LocalPath(address);
    if (!path) return std::nullopt;
    HttpResponse r;
    r.isDone = true;
    // Clears the body so that a failed read does not hand out part of a file.
    auto refuse = [&](const std::string& why) {
        r.isNetworkError = true;
        r.error = "cannot read " + *path + ": " + why;
        r.body.clear();
        return r;
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return refuse(ec ? ec.message() : "not a file");
    std::ifstream in(*path, std::ios::binary);
    if (!in) return refuse(std::strerror(errno));
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure; this must be ruled out before the cast below, which would turn it
    // into a huge size.
    if (size < 0) return refuse("its size cannot be read");
    if (static_cast<uint64_t>(size) > maxBytes) return refuse("larger than " + std::to_string(maxBytes) + " bytes");
    r.body.resize(static_cast<size_t>(size));
    in.seekg(0);
    // Fails if the file has become shorter since its size was taken.
    if (!in.read(r.body.data(), size)) return refuse("it ends early");
    return r;
}

namespace {

// A refusal comes back as a request that is already done, so callers handle it in the same polling
// code as any other failure.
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
    // A valid hash is not empty, so Start takes this as a request by hash and does not use the
    // version 0.
    return Start(address, ContentHash::Normalize(hash), 0, headers, {}, false);
}

std::shared_ptr<ArchiveRequest> ArchiveLoader::FetchVersion(const std::string& address, uint32_t version,
                                                            const HttpHeaders& headers, Check check, bool fresh) {
    return Start(address, "", version, headers, std::move(check), fresh);
}

bool ArchiveLoader::IsCached(const std::string& address, const std::string& hash) const {
    return cache_.Has(address, hash);
}

// Stored under the normalized hash, the form Fetch looks up. A null archive or an invalid hash is
// ignored, and a second offer under the same key replaces the first.
void ArchiveLoader::Offer(const std::string& address, const std::string& hash, std::shared_ptr<Archive> archive) {
    if (archive && ContentHash::IsValid(hash)) offered_[{address, ContentHash::Normalize(hash)}] = std::move(archive);
}

bool ArchiveLoader::ClearCache() {
    // Offers go as well, or a Fetch after clearing could still be answered from one.
    DropOffers();
    return cache_.Clear();
}

std::shared_ptr<ArchiveRequest> ArchiveLoader::Start(const std::string& address, const std::string& hash,
                                                     uint32_t version, const HttpHeaders& headers, Check check,
                                                     bool fresh) {
    auto req = std::make_shared<ArchiveRequest>();
    req->address = address;
    const bool byVersion = hash.empty();

    // A manifest is cached by version number, which a local build of the content
    // does not move; reading a local file costs no download, so take it fresh.
    const bool local = address.rfind("file://", 0) == 0;
    if (auto it = offered_.find({address, hash}); !byVersion && it != offered_.end()) {
        // An offer serves one request: it is moved out and erased, and the next Fetch of the same
        // archive reads the cache file.
        req->archive = std::move(it->second);
        offered_.erase(it);
        req->fromCache = true;
        req->isDone = true;
        Log::Info("Archive " + address + " taken from the cache (read ahead)");
        return req;
    }
    std::optional<std::vector<uint8_t>> cached;
    // A hash names exact bytes, so a copy found by hash cannot be out of date; local and fresh
    // matter only for versions.
    if (!byVersion) cached = cache_.Load(address, hash);
    else if (!local && !fresh) cached = cache_.LoadVersion(address, version);
    if (cached) {
        req->archive = Open(std::move(*cached), req->error);
        // Without a check, or without an archive to run it on, the default Status stands for
        // accepted; the test below still asks for the archive itself.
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
        // The fetch that follows starts clean, or a later success would still carry the error of
        // the cached copy.
        req->error.clear();
    }

    // What to do with the bytes once they are in, however they came.
    std::weak_ptr<ArchiveRequest> weak = req;
    // The closure gets the cache and the warning flag but not the loader. The flag is shared and
    // outlives the loader; the cache is a bare pointer and must outlive pending requests.
    ArchiveCache* cache = &cache_;
    std::shared_ptr<bool> warned = cacheWarned_;
    // The address and hash are captured by value, so the closure has its own strings when the
    // answer comes in a later frame. The check is moved only now, after its use on the cached
    // copy.
    auto finish = [weak, cache, warned, address, hash, version, byVersion,
                   check = std::move(check)](const HttpResponse& r) {
        auto req = weak.lock();
        // The caller has let go of the request, so the bytes are neither stored nor opened.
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
            // Passes a copy, because the same bytes are stored further down once the check has
            // accepted them.
            archive = Open(bytes, req->error);
            if (!archive) return;
            if (check)
                if (Status accepted = check(*archive); !accepted) {
                    req->error = accepted.Error();
                    return;
                }
        }
        Status stored = byVersion ? cache->StoreVersion(address, version, bytes)
                                  : cache->StoreVerified(address, hash, bytes);
        // A failed store does not fail the request; the flag is shared by this loader's requests
        // so the log is not filled with one warning per archive.
        if (!stored && !*warned) {
            *warned = true;
            Log::Warning("Cannot cache downloaded archives (" + stored.Error() + "); going on without the cache");
        }
        // Opened after storing, so the bytes can be moved instead of copied.
        if (!byVersion) archive = Open(std::move(bytes), req->error);
        if (!archive) return;
        req->archive = std::move(archive);
        Log::Info("Archive " + address + " fetched (" + std::to_string(r.body.size()) + " bytes)");
    };

    // A file on this machine has nothing to wait for: read in the frame that
    // asks, the loading screen does not spend frames on it.
    if (std::optional<HttpResponse> read = ReadLocalFile(address, ArchiveCache::kMaxEntryBytes)) {
        // The request is done before it is returned. A local file that could not be read ends here
        // too, as a failed request, and is not tried over HTTP.
        finish(*read);
        return req;
    }

    HttpRequest request;
    request.url = address;
    request.headers = headers;
    // The same limit as for reading a cache entry, so a download that was accepted is not too
    // large to load back.
    request.maxBodyBytes = ArchiveCache::kMaxEntryBytes;
    req->http = http_.Send(std::move(request), std::move(finish));
    // With no request started there is no answer to wait for, so the request is finished here;
    // otherwise its caller would poll without end.
    if (!req->http.IsValid()) {
        req->error = "could not start the request for " + address;
        req->isDone = true;
    }
    return req;
}

} // namespace bakery

namespace bakery {
namespace {
// Not owned: whoever sets the loader keeps it alive and sets null before destroying it.
ArchiveLoader* g_currentArchiveLoader = nullptr;
} // namespace

ArchiveLoader* ArchiveLoader::Current() { return g_currentArchiveLoader; }
void ArchiveLoader::SetCurrent(ArchiveLoader* value) { g_currentArchiveLoader = value; }

} // namespace bakery
