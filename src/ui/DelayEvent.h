#pragma once
#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"

namespace bakery {

// Fires one authored event, waits, and fires a second one.
class DelayEvent : public Component {
public:
    float delayTime = 1;
    bool startTimerOnEnable = false;
    Event<> triggerOnStart;
    Event<> triggerOnEnd;

    void OnEnable() override;
    void StartTimer();
};

// Fires its authored event when an exit animation reaches its end.
class AnimationExitTransitionAssist : public Component {
public:
    Event<> triggerEvent;
    void invokeEvent() { triggerEvent.Raise(); }
};

} // namespace bakery
