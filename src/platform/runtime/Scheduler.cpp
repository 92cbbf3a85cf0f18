#include "platform/runtime/Scheduler.h"

#include "platform/scene/Component.h"

namespace bakery {

void Scheduler::Push(Entry e) {
    e.seq = seq_++;
    if (running_) incoming_.push_back(std::move(e));
    else heap_.push(std::move(e));
}

namespace {

// Frame steps and delays are floats, whose sums miss by a few ulps (3 x 0.1f falls
// short of 0.3f). Far below any frame, so an action due on a frame's time runs there.
constexpr double kDueSlack = 1e-4;

Component* LiveOwner(Handle owner, uint32_t epoch) {
    auto* c = static_cast<Component*>(HandleTable::Resolve(owner));
    return c && c->Epoch() == epoch ? c : nullptr;
}

} // namespace

void Scheduler::After(double due, Handle owner, uint32_t epoch, std::function<void()> action) {
    Push({due, 0, owner, epoch, std::move(action), {}});
}

void Scheduler::ResumeAfter(double due, Handle owner, uint32_t epoch, std::coroutine_handle<> co) {
    Push({due, 0, owner, epoch, {}, co});
}

void Scheduler::ResumeNextFrame(uint64_t frame, Handle owner, uint32_t epoch, std::coroutine_handle<> co) {
    // `due` carries the frame number for these.
    nextFrame_.push_back({double(frame), seq_++, owner, epoch, {}, co});
}

void Scheduler::ResumeWhen(std::function<bool()> ready, Handle owner, uint32_t epoch, std::coroutine_handle<> co) {
    waiting_.push_back({std::move(ready), owner, epoch, co});
}

void Scheduler::RunReadyWaits() {
    std::vector<Wait> ready;
    // A wait whose owner has moved on is dropped here, so its condition is never
    // asked about state the owner has already let go of.
    std::erase_if(waiting_, [&](Wait& w) {
        if (!LiveOwner(w.owner, w.epoch)) return true;
        if (!w.ready()) return false;
        ready.push_back(std::move(w));
        return true;
    });
    for (auto& w : ready)
        if (Component* owner = LiveOwner(w.owner, w.epoch)) owner->ResumeCoroutine(w.co);
}

void Scheduler::Run(Entry& e) {
    Component* owner = LiveOwner(e.owner, e.epoch);
    if (!owner) return;
    if (e.co) owner->ResumeCoroutine(e.co);
    else e.action();
}

void Scheduler::RunDue(double now, uint64_t frame) {
    running_ = true;
    if (!nextFrame_.empty()) {
        std::vector<Entry> ready;
        std::erase_if(nextFrame_, [&](Entry& e) {
            if (e.due > double(frame)) return false;
            ready.push_back(std::move(e));
            return true;
        });
        for (auto& e : ready) Run(e);
    }
    if (!waiting_.empty()) RunReadyWaits();
    while (!heap_.empty() && heap_.top().due <= now + kDueSlack) {
        Entry e = std::move(const_cast<Entry&>(heap_.top()));
        heap_.pop();
        Run(e);
    }
    running_ = false;
    for (auto& e : incoming_) heap_.push(std::move(e));
    incoming_.clear();
}

} // namespace bakery
