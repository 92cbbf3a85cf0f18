#pragma once
#include <string>

#include "core/Money.h"
#include "platform/scene/Component.h"

namespace bakery {

// The money bar's button that tells the player what the bakery is worth: cash,
// the tips waiting in the jar and the stock of all three inventories at their
// sale or purchase value.
class BUTTON_NetWorth : public Component {
public:
    bool WantsUpdate() const override { return false; }

    void ButtonPress();

    // Cash + tip jar + inventories, from the scene's shared controllers.
    static Money NetWorth();
    static std::string NetWorthText();
};

} // namespace bakery
