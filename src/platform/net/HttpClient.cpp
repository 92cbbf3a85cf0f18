/*
 * A thin front for HttpClientCore, which runs the transfers. Get, PostForm and Send each hand a
 * request to the core's Start, and its outcome, even a failure to start, is delivered by a later
 * Poll. The core is held by shared_ptr so that a Poll in progress can outlive the client.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>

#include "platform/net/HttpClientCore.h"

#include <chrono>
#include <utility>

namespace bakery {

HttpClient::HttpClient(HttpSettings settings) : core_(std::make_shared<HttpClientCore>(std::move(settings))) {}

HttpClient::~HttpClient() {
    // A Poll further up the stack may still hold the core; shutting down tells it to stop.
    core_->Shutdown();
}

RequestHandle HttpClient::Get(const std::string& url, const HttpHeaders& headers, Callback onDone) {
    HttpRequest request;
    request.url = url;
    request.headers = headers;
    return core_->Start(std::move(request), std::move(onDone));
}

RequestHandle HttpClient::PostForm(const std::string& url, const HttpFormFields& fields, const HttpHeaders& headers,
                                   Callback onDone) {
    HttpRequest request = HttpRequest::FormPost(url, fields);
    request.headers = headers;
    return core_->Start(std::move(request), std::move(onDone));
}

RequestHandle HttpClient::Send(HttpRequest request, Callback onDone) {
    return core_->Start(std::move(request), std::move(onDone));
}

size_t HttpClient::Poll() {
    // The local copy keeps the core alive if a callback destroys this client during the call.
    std::shared_ptr<HttpClientCore> core = core_;
    return core->Poll();
}

size_t HttpClient::ActiveCount() const { return core_->ActiveCount(); }

bool HttpClient::RunUntilDone(const RequestHandle& handle, double timeoutSeconds) {
    // Held here and used alone below: a callback may destroy this client meanwhile.
    std::shared_ptr<HttpClientCore> core = core_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (handle.IsValid() && !handle.IsDone() && !handle.IsCancelled()) {
        core->Poll();
        // The deadline is tested after polling, so a pending request is polled once even with a
        // time-out of 0.
        if (handle.IsDone() || std::chrono::steady_clock::now() >= deadline) break;
        core->Wait(10);
    }
    return handle.IsDone();
}

void HttpClient::WaitForNetwork(double seconds) {
    if (core_->ActiveCount() == 0 || seconds <= 0) return;
    // Cut to whole milliseconds but kept at 1 or more: 0.25 s waits up to 250, and 0.0004 s up to
    // 1 instead of 0.
    core_->Wait(std::max(1, int(seconds * 1000)));
}

const HttpSettings& HttpClient::Settings() const { return core_->Settings(); }

} // namespace bakery

namespace bakery {
namespace {
// Not owned: whoever sets it must keep the client alive while it is current.
HttpClient* g_currentHttpClient = nullptr;
} // namespace

HttpClient* HttpClient::Current() { return g_currentHttpClient; }
void HttpClient::SetCurrent(HttpClient* value) { g_currentHttpClient = value; }

} // namespace bakery
