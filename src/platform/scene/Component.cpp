/*
 * Ties delayed actions and coroutines to the component that started them. Each is scheduled with
 * the component's handle and current epoch, and the scheduler drops entries whose epoch no longer
 * matches. Coroutine frames belong to `coroutines_` from StartCoroutine until they finish or are
 * cancelled; ResumeCoroutine runs them, and the detail functions, called by the awaiters, book the
 * next resumption.
 */
#include "platform/scene/Component.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "platform/runtime/AwaitRequest.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/scene/Scene.h"

namespace bakery {
namespace {

// Valid only for handles that came from a Task: the type-erased handle keeps just the frame's
// address.
Task::promise_type& PromiseOf(std::coroutine_handle<> h) { return Task::Handle::from_address(h.address()).promise(); }

Engine* EngineOf(const Component& c) {
    Scene* s = c.GetScene();
    return s ? s->GetEngine() : nullptr;
}

std::string TypeName(const Component& c) {
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    constexpr std::string_view kOurs = "bakery::";
    if (name.starts_with(kOurs)) name.erase(0, kOurs.size());
    return name;
}

std::string Describe(const Component& c) {
    const GameObject* o = c.GetGameObject();
    return TypeName(c) + " on " + (o ? o->Path() : std::string("no object"));
}

} // namespace

Component::~Component() {
    for (auto h : coroutines_) h.destroy();
}

Scene* Component::GetScene() const { return owner_ ? owner_->GetScene() : nullptr; }

bool Component::IsActiveInHierarchy() const { return owner_ && owner_->ActiveInHierarchy() && !destroyed_; }

DelayedAction Component::Invoke(float seconds, std::function<void()> action) {
    Engine* engine = EngineOf(*this);
    if (!engine || !IsActiveInHierarchy()) {
        Log::Warning("Delayed action dropped: " + Describe(*this) + " is not active");
        return {};
    }
    auto state = std::make_shared<DelayedAction::State>();
    // The handle's state rides in the action, so plain scheduler entries stay small.
    auto guarded = [state, action = std::move(action)] {
        if (state->cancelled) return;
        // Set before the call, so the action already counts as finished while it runs.
        state->finished = true;
        action();
    };
    engine->GetScheduler().After(engine->Clock().time + seconds, GetHandle(), epoch_, std::move(guarded));
    return DelayedAction(std::move(state), GetHandle(), epoch_);
}

void Component::StartCoroutine(Task task) {
    Task::Handle h = task.Release();
    if (!h) return;
    if (!EngineOf(*this) || !IsActiveInHierarchy()) {
        Log::Warning("Coroutine dropped: " + Describe(*this) + " is not active");
        h.destroy();
        return;
    }
    // Owner and list entry come before the first resume: awaiters read the owner to schedule, and
    // CancelPending must find a coroutine that hides its own object.
    h.promise().owner = this;
    coroutines_.push_back(h);
    ResumeCoroutine(h);
}

void Component::ResumeCoroutine(std::coroutine_handle<> h) {
    auto& p = PromiseOf(h);
    p.running = true;
    h.resume();
    p.running = false;
    // A finished frame still exists because final_suspend suspends, so done() can be asked and the
    // frame must be destroyed here.
    if (h.done() || p.cancelled) {
        std::erase(coroutines_, h);
        h.destroy();
    }
}

void Component::CancelPending() {
    // Outdates every scheduled entry at once: one booked at epoch 4 is skipped when the component
    // is at 5.
    ++epoch_;
    // Taken out first, because running coroutines are put back into `coroutines_` during the loop.
    auto pending = std::move(coroutines_);
    coroutines_.clear();
    for (auto h : pending) {
        auto& p = PromiseOf(h);
        // A coroutine that hid its own object is still on the stack: it is
        // destroyed once it suspends, by whoever resumed it.
        if (p.running) {
            p.cancelled = true;
            coroutines_.push_back(h);
        } else {
            h.destroy();
        }
    }
}

namespace detail {

void ScheduleResume(Task::Handle h, float seconds) {
    auto& p = h.promise();
    // A cancelled coroutine books nothing; ResumeCoroutine destroys it once it has suspended.
    if (p.cancelled || !p.owner) return;
    Engine* engine = EngineOf(*p.owner);
    if (!engine) return;
    engine->GetScheduler().ResumeAfter(engine->Clock().time + seconds, p.owner->GetHandle(), p.owner->Epoch(), h);
}

void ScheduleResumeNextFrame(Task::Handle h) {
    auto& p = h.promise();
    if (p.cancelled || !p.owner) return;
    Engine* engine = EngineOf(*p.owner);
    if (!engine) return;
    // Awaited in frame 7, it is booked for 8, so frame 7's delayed-action phase passes it over.
    engine->GetScheduler().ResumeNextFrame(engine->Clock().frame + 1, p.owner->GetHandle(), p.owner->Epoch(), h);
}

void ScheduleResumeWhen(Task::Handle h, std::function<bool()> ready) {
    auto& p = h.promise();
    if (p.cancelled || !p.owner) return;
    Engine* engine = EngineOf(*p.owner);
    if (!engine) return;
    // No frame number here: a wait begun in Update is first checked later in that same frame.
    engine->GetScheduler().ResumeWhen(std::move(ready), p.owner->GetHandle(), p.owner->Epoch(), h);
}

} // namespace detail
} // namespace bakery
