/*
 * Declares a button component that acts on presses and on a delayed hide, not every frame.
 */
#pragma once
#include "platform/scene/Component.h"

namespace bakery {

// The receipt's complete-order button.
class BUTTON_CompleteOrder : public Component {
public:
    static constexpr float CLOSE_DELAY = 0.25f;

    bool WantsUpdate() const override { return false; }
    void ButtonPress();
    void DelayClose();
};

} // namespace bakery
