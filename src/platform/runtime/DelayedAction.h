#pragma once
#include <cstdint>
#include <memory>

#include "platform/scene/Handle.h"

namespace bakery {

// One delayed action started with Component::Invoke. Copies name the same action;
// dropping every copy leaves it scheduled. An empty handle is never pending.
class DelayedAction {
public:
    // Shared with the scheduled action, which marks it when it runs.
    struct State {
        bool cancelled = false;
        bool finished = false;
    };

    DelayedAction() = default;
    DelayedAction(std::shared_ptr<State> state, Handle owner, uint32_t epoch)
        : state_(std::move(state)), owner_(owner), epoch_(epoch) {}

    // Still waiting to run: not run yet, not cancelled, and its owner neither
    // destroyed, hidden nor cancelled since it was scheduled.
    bool Pending() const;
    // Ends this one action without running it; the owner's other actions stay.
    void Cancel();

private:
    std::shared_ptr<State> state_;
    Handle owner_;
    uint32_t epoch_ = 0;
};

} // namespace bakery
