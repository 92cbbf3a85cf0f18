#include "platform/runtime/Scheduler.h"

#include "platform/scene/Component.h"

namespace bakery {

void Scheduler::Push(Entry e) {
    e.seq = seq_++;
    if (running_) incoming_.push_back(std::move(e));
    else heap_.push(std::move(e));
}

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

void Scheduler::Run(Entry& e) {
    auto* owner = static_cast<Component*>(HandleTable::Resolve(e.owner));
    if (!owner || owner->Epoch() != e.epoch) return;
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
    while (!heap_.empty() && heap_.top().due <= now) {
        Entry e = std::move(const_cast<Entry&>(heap_.top()));
        heap_.pop();
        Run(e);
    }
    running_ = false;
    for (auto& e : incoming_) heap_.push(std::move(e));
    incoming_.clear();
}

} // namespace bakery
