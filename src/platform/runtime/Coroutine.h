#pragma once
#include <coroutine>
#include <exception>
#include <utility>

namespace bakery {

class Component;

// A coroutine owned by a component: `Task Run() { co_await WaitSeconds{1}; ... }`
// started with Component::StartCoroutine. It does not run until started, and ends
// (its frame destroyed, nothing after the pending co_await runs) when its owner
// cancels, is hidden or is destroyed.
class Task {
public:
    struct promise_type {
        Component* owner = nullptr;
        bool running = false;
        bool cancelled = false;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
void ScheduleResume(Task::Handle h, float seconds);
void ScheduleResumeNextFrame(Task::Handle h);
} // namespace detail

// Suspends for the given seconds of game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleResume(h, seconds); }
    void await_resume() const noexcept {}
};

// Suspends until the next frame's delayed-action phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleResumeNextFrame(h); }
    void await_resume() const noexcept {}
};

} // namespace bakery
