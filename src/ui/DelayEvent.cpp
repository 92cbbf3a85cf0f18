/*
 * Raises the start event, then the end event after `delayTime`; starting again drops the wait
 * under way.
 */
#include "ui/DelayEvent.h"

namespace bakery {

void DelayEvent::OnEnable() {
    if (startTimerOnEnable) StartTimer();
    else CancelPending();
}

void DelayEvent::StartTimer() {
    CancelPending();
    triggerOnStart.Raise();
    Invoke(delayTime, [this] {
        triggerOnEnd.Raise();
        CancelPending();
    });
}

} // namespace bakery
