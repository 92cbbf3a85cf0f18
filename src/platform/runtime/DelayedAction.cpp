/*
 * Pending also requires the owner's epoch to match the recorded one; cancelling only sets a flag
 * the scheduled action reads when due.
 */
#include "platform/runtime/DelayedAction.h"

#include "platform/scene/Component.h"

namespace bakery {

bool DelayedAction::Pending() const {
    if (!state_ || state_->cancelled || state_->finished) return false;
    auto* owner = static_cast<Component*>(HandleTable::Resolve(owner_));
    return owner && owner->Epoch() == epoch_;
}

void DelayedAction::Cancel() {
    if (state_) state_->cancelled = true;
}

} // namespace bakery
