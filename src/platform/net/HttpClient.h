#pragma once
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"
#include "platform/net/RequestHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace bakery {

class HttpClientCore;

// HTTP, HTTPS and file:// requests driven from the frame loop, without threads of
// its own. Poll() does the pending network work without waiting and runs the
// callbacks of the requests that ended, on the caller's (main) thread. A callback
// never runs from inside Get/PostForm, and never after Cancel or after the client
// is destroyed. Not thread-safe: use one client from one thread.
//
// Every request has a connect and a total time-out (HttpSettings; 3 s and 20 s by
// default), verifies TLS peers, and follows redirects only to http and https, and
// from https only to https.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The run's client, set up by the program before the first scene; null without one.
    static HttpClient* Current();
    static void SetCurrent(HttpClient* client);

    RequestHandle Get(const std::string& url, const HttpHeaders& headers = {}, Callback onDone = {});
    // Sends the fields as application/x-www-form-urlencoded, in the given order.
    RequestHandle PostForm(const std::string& url, const HttpFormFields& fields, const HttpHeaders& headers = {},
                           Callback onDone = {});
    RequestHandle Send(HttpRequest request, Callback onDone = {});

    // Once a frame. Returns how many requests ended during this call.
    size_t Poll();
    // Requests started and neither finished nor cancelled.
    size_t ActiveCount() const;

    // Waits up to `seconds` for network activity of the requests in flight (at once
    // when there are none). Headless runs use it so that a fixed-step frame does
    // not race ahead of the network.
    void WaitForNetwork(double seconds);

    // Blocks, polling with short waits, until the request ends or the time is up.
    // For tools and tests only; the game never blocks its frame. True when done.
    bool RunUntilDone(const RequestHandle& handle, double timeoutSeconds);

    const HttpSettings& Settings() const;

private:
    std::shared_ptr<HttpClientCore> core_;
};

} // namespace bakery
