#pragma once
#include <functional>
#include <utility>

#include "platform/net/RequestHandle.h"
#include "platform/runtime/Coroutine.h"

namespace bakery {

namespace detail {
void ScheduleResumeWhen(Task::Handle h, std::function<bool()> ready);
} // namespace detail

// Suspends a coroutine until an HTTP request ends, then yields its response:
//   HttpResponse r = co_await AwaitRequest{client.Get(url)};
// The request is checked once a frame in the delayed-action phase, after the frame
// start has polled the network. A cancelled or empty request resumes with a blank,
// not-done response. When the coroutine ends while waiting (its owner hidden,
// destroyed or cancelled) the request is cancelled and released with it.
class AwaitRequest {
public:
    explicit AwaitRequest(RequestHandle request) : request_(std::move(request)) {}
    AwaitRequest(const AwaitRequest&) = delete;
    AwaitRequest& operator=(const AwaitRequest&) = delete;
    ~AwaitRequest() {
        if (waiting_ && !request_.IsDone()) request_.Cancel();
    }

    bool await_ready() const noexcept { return Ended(request_); }
    void await_suspend(Task::Handle h) {
        waiting_ = true;
        detail::ScheduleResumeWhen(h, [request = request_] { return Ended(request); });
    }
    HttpResponse await_resume() {
        waiting_ = false;
        return request_.Response();
    }

private:
    static bool Ended(const RequestHandle& r) { return !r.IsValid() || r.IsDone() || r.IsCancelled(); }

    RequestHandle request_;
    bool waiting_ = false;
};

} // namespace bakery
