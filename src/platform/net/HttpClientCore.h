#pragma once
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpSettings.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/RequestHandle.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace bakery {

// The curl multi session behind HttpClient. It lives in a shared pointer so that a
// callback which destroys the client cannot pull the session out from under the
// Poll that is running that callback: the client shuts the core down, and Poll
// notices and stops before touching anything else.
class HttpClientCore {
public:
    explicit HttpClientCore(HttpSettings settings);
    ~HttpClientCore();
    HttpClientCore(const HttpClientCore&) = delete;
    HttpClientCore& operator=(const HttpClientCore&) = delete;

    RequestHandle Start(HttpRequest request, HttpTransfer::Callback onDone);
    size_t Poll();
    size_t ActiveCount() const;
    // Sleeps until there is network activity or the time passes.
    void Wait(int milliseconds);
    void Cancel(HttpTransfer& transfer);
    // Releases every transfer without running callbacks; later calls do nothing.
    void Shutdown();

    const HttpSettings& Settings() const { return settings_; }

private:
    struct Job;
    void Release(Job& job);
    void Finish(const std::shared_ptr<HttpTransfer>& transfer);

    HttpSettings settings_;
    void* multi_ = nullptr;
    bool shutDown_ = false;
    std::unordered_map<void*, std::unique_ptr<Job>> jobs_;
    // Requests that could not even be handed to curl; they fail on the next Poll
    // so that callbacks still never run from inside Start.
    std::vector<std::shared_ptr<HttpTransfer>> failedToStart_;
};

} // namespace bakery
