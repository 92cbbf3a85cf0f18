#pragma once
#include <cstdint>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Label;

// How many customers are queuing; with minusOne, how many besides the one served.
class QueueText : public Component {
public:
    bool minusOne = true;
    Ref<Label> customersInQueue;
    Event<> eventZero;
    Event<> eventOnePlus;
    int32_t lastVal = -1;

    void Start() override;
    void Update(float dt) override;
};

} // namespace bakery
