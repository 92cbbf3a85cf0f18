#pragma once
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Label;

// The money label of the main screen: follows the player's cash while shown.
class UI_Money : public Component {
public:
    Ref<Label> moneyText;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    // The change itself is not needed: the label always shows the whole balance.
    void UpdateUI(int32_t changeD, int32_t changeC);

private:
    ScopedConnection cashListener_;
};

} // namespace bakery
