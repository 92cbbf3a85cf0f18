#include "platform/net/HttpClientCore.h"

#include "platform/system/AppInfo.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <utility>

namespace bakery {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl reads 0 as "no limit", and a huge double does not fit a long: every request
// keeps a limit between 1 ms and a day.
long Milliseconds(double seconds) {
    // Written as a negated test so that NaN, as well as zero and negatives, lands on 1 ms. 3.0
    // gives 3000; 100000 is capped at 86400000.
    if (!(seconds > 0.001)) return 1L;
    if (seconds > 86400.0) return 86400L * 1000L;
    return static_cast<long>(seconds * 1000.0);
}

bool SameHeaderName(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// curl calls this once per chunk, after decompression, so the limit applies to the decoded bytes
// gathered so far; a body of exactly maxBodyBytes still passes.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    // Returning less than given makes curl end the transfer with a write error.
    if (transfer->response.body.size() + size * count > transfer->maxBodyBytes) {
        transfer->bodyTooLarge = true;
        return 0;
    }
    transfer->response.body.append(data, size * count);
    return size * count;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    transfer->bytesReceived = now;
    // curl passes 0 while the size is unknown; skipping it keeps bytesTotal at -1.
    if (total > 0) transfer->bytesTotal = total;
    return 0;
}

} // namespace

// What curl needs for one transfer. curl keeps raw pointers to errorText, statusLine and the
// header list, so a Job must stay at one heap address and outlive its easy handle.
struct HttpClientCore::Job {
    std::shared_ptr<HttpTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // The last status line seen; after redirects it is the final answer's.
    std::string statusLine;
};

namespace {

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* statusLine = static_cast<std::string*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
        *statusLine = std::move(line);
    }
    return size * count;
}

} // namespace

HttpClientCore::HttpClientCore(HttpSettings settings) : settings_(std::move(settings)) {
    GlobalInitOnce();
    if (settings_.userAgent.empty()) settings_.userAgent = AppInfo::ProductName() + "/" + AppInfo::Version();
    multi_ = curl_multi_init();
}

HttpClientCore::~HttpClientCore() { Shutdown(); }

RequestHandle HttpClientCore::Start(HttpRequest request, HttpTransfer::Callback onDone) {
    auto transfer = std::make_shared<HttpTransfer>();
    transfer->onDone = std::move(onDone);
    transfer->owner = this;
    RequestHandle handle(transfer);

    CURL* easy = (multi_ && !shutDown_) ? curl_easy_init() : nullptr;
    if (!easy) {
        transfer->response.isNetworkError = true;
        transfer->response.error = "Could not create a transfer for " + request.url;
        failedToStart_.push_back(transfer);
        return handle;
    }

    auto job = std::make_unique<Job>();
    job->transfer = transfer;
    job->easy = easy;

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        // curl drops a header given as "Name:" and sends an empty one given as "Name;".
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        job->headers = curl_slist_append(job->headers, line.c_str());
        hasContentType = hasContentType || SameHeaderName(name, "Content-Type");
    }
    if (request.method == HttpMethod::Post && !request.contentType.empty() && !hasContentType) {
        std::string line = "Content-Type: " + request.contentType;
        job->headers = curl_slist_append(job->headers, line.c_str());
    }

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // A redirect must never turn a web request into a read of a local file, nor an
    // HTTPS request (a POST body of a 307 or 308 included) into plain HTTP.
    const bool secure = request.url.size() >= 8 && strncasecmp(request.url.c_str(), "https://", 8) == 0;
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    if (!settings_.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Signals would reach the whole game; name resolution time-outs work without them.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings_.connectTimeoutSeconds));
    const double total = request.totalTimeoutSeconds > 0
                             ? std::min(request.totalTimeoutSeconds, settings_.totalTimeoutSeconds)
                             : settings_.totalTimeoutSeconds;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(total));
    transfer->maxBodyBytes = request.maxBodyBytes > 0 ? std::min(request.maxBodyBytes, settings_.maxBodyBytes)
                                                      : settings_.maxBodyBytes;
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings_.userAgent.c_str());
    // Decode whatever compression the server chose; a caller's Accept-Encoding still wins.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job->statusLine);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    if (job->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job->headers);
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_slist_free_all(job->headers);
        curl_easy_cleanup(easy);
        transfer->response.isNetworkError = true;
        transfer->response.error = "Could not start the transfer for " + request.url;
        failedToStart_.push_back(transfer);
        return handle;
    }
    transfer->easy = easy;
    jobs_.emplace(easy, std::move(job));
    return handle;
}

// Frees curl's side of a job but leaves the entry in jobs_ to the caller. The handle must leave
// the multi session before its cleanup, and the header list goes last because the easy handle
// points to it.
void HttpClientCore::Release(Job& job) {
    if (job.easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), job.easy);
        curl_easy_cleanup(job.easy);
        job.easy = nullptr;
    }
    curl_slist_free_all(job.headers);
    job.headers = nullptr;
    job.transfer->easy = nullptr;
}

// Owner and isDone are settled before the callback, so a Cancel made from inside it has no effect.
// The reference points into Poll's local list, which keeps the transfer alive while the callback
// runs.
void HttpClientCore::Finish(const std::shared_ptr<HttpTransfer>& transfer) {
    transfer->owner = nullptr;
    transfer->response.isDone = true;
    if (transfer->bytesTotal < 0) transfer->bytesTotal = transfer->bytesReceived;
    // Moved out first: the callback may start, cancel or drop anything, this request included.
    auto onDone = std::move(transfer->onDone);
    transfer->onDone = nullptr;
    if (onDone) onDone(transfer->response);
}

size_t HttpClientCore::Poll() {
    // Nothing in flight, nothing to drive: most frames ask for nothing.
    if (shutDown_ || ActiveCount() == 0) return 0;

    // Requests that never reached curl end first, in the order they were made.
    std::vector<std::shared_ptr<HttpTransfer>> ending = std::move(failedToStart_);
    failedToStart_.clear();

    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);

    // Every finished transfer is taken out and released before any callback runs:
    // a callback may cancel or start requests, and curl may hand a new request the
    // address of an easy handle freed here.
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = jobs_.find(msg->easy_handle);
        if (it == jobs_.end()) continue;
        std::unique_ptr<Job> job = std::move(it->second);
        jobs_.erase(it);
        CURL* easy = job->easy;
        CURLcode code = msg->data.result;

        HttpResponse& response = job->transfer->response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
        curl_off_t received = 0;
        if (curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received) == CURLE_OK)
            job->transfer->bytesReceived = received;
        if (code != CURLE_OK) {
            response.isNetworkError = true;
            response.error = job->transfer->bodyTooLarge
                                 ? "the answer is larger than " + std::to_string(job->transfer->maxBodyBytes) + " bytes"
                             : job->errorText[0] ? job->errorText
                                                 : curl_easy_strerror(code);
            response.body.clear(); // a cut-off body would only mislead
        } else if (response.statusCode >= 400) {
            response.isHttpError = true;
            response.error = job->statusLine.empty() ? "HTTP " + std::to_string(response.statusCode) : job->statusLine;
        }
        ending.push_back(job->transfer);
        Release(*job); // msg is not read again after this
    }

    size_t ended = 0;
    for (auto& transfer : ending) {
        if (shutDown_) {
            // The client went away inside a callback: the rest end silently.
            transfer->cancelled = true;
            transfer->onDone = nullptr;
            transfer->owner = nullptr;
            continue;
        }
        if (transfer->cancelled) continue;
        ++ended;
        Finish(transfer);
    }
    return ended;
}

size_t HttpClientCore::ActiveCount() const { return jobs_.size() + failedToStart_.size(); }

void HttpClientCore::Wait(int milliseconds) {
    if (shutDown_ || !multi_) return;
    // Only waits; the data moves in the next Poll. curl_multi_poll sleeps the full time even when
    // there are no transfers.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

void HttpClientCore::Cancel(HttpTransfer& transfer) {
    // The owner test ignores transfers that have ended or belong to another core. The caller must
    // hold its own reference, since erasing the entry drops the core's and transfer is still
    // written to afterwards.
    if (transfer.owner != this || transfer.response.isDone) return;
    transfer.cancelled = true;
    transfer.onDone = nullptr;
    // The easy pointer is null for a queued failure and for a transfer Poll has already collected,
    // so neither is found here; in the second case the cancelled flag makes Poll skip it.
    if (auto it = jobs_.find(transfer.easy); it != jobs_.end()) {
        Release(*it->second);
        jobs_.erase(it);
    }
    std::erase_if(failedToStart_, [&](const auto& t) { return t.get() == &transfer; });
    transfer.owner = nullptr;
}

void HttpClientCore::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& [easy, job] : jobs_) {
        job->transfer->cancelled = true;
        job->transfer->onDone = nullptr;
        job->transfer->owner = nullptr;
        Release(*job);
    }
    jobs_.clear();
    for (auto& transfer : failedToStart_) {
        transfer->cancelled = true;
        transfer->onDone = nullptr;
        transfer->owner = nullptr;
    }
    failedToStart_.clear();
    // Easy handles have to be removed before the multi handle goes, which the first loop did
    // through Release.
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

} // namespace bakery
