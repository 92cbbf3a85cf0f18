#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/scene/Handle.h"

namespace bakery {

// Delayed actions and coroutine resumptions on the game clock. Each entry names
// its owning component and the owner's epoch when it was made; it runs only if the
// owner still lives with that epoch, so hiding, destroying or cancelling ends it
// without a search. Entries made while due entries run wait for the next frame.
class Scheduler {
public:
    void After(double due, Handle owner, uint32_t epoch, std::function<void()> action);
    void ResumeAfter(double due, Handle owner, uint32_t epoch, std::coroutine_handle<> co);
    void ResumeNextFrame(uint64_t frame, Handle owner, uint32_t epoch, std::coroutine_handle<> co);
    // Resumes `co` in the first delayed-action phase in which `ready` holds (asked
    // once per frame, so it must be cheap).
    void ResumeWhen(std::function<bool()> ready, Handle owner, uint32_t epoch, std::coroutine_handle<> co);

    void RunDue(double now, uint64_t frame);
    size_t PendingCount() const { return heap_.size() + nextFrame_.size() + incoming_.size() + waiting_.size(); }

private:
    struct Entry {
        double due;
        uint64_t seq;
        Handle owner;
        uint32_t epoch;
        std::function<void()> action;
        std::coroutine_handle<> co;
    };
    struct Wait {
        std::function<bool()> ready;
        Handle owner;
        uint32_t epoch;
        std::coroutine_handle<> co;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    void Push(Entry e);
    void Run(Entry& e);
    void RunReadyWaits();

    std::priority_queue<Entry, std::vector<Entry>, Later> heap_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> incoming_;
    std::vector<Wait> waiting_;
    uint64_t seq_ = 0;
    bool running_ = false;
};

} // namespace bakery
