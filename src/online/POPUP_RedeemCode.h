#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class InputField;

// The popup where the player types a promotional code. It closes as soon as the code
// is on its way; the answer arrives later as a message or a reward of its own.
class POPUP_RedeemCode : public Component {
public:
    Ref<InputField> codeInput;
    Ref<Animator> fadeAnimator;
    Ref<Animator> popupAnimator;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override { submitted_ = false; }

    void ButtonSubmitRedeemCode();
    void ButtonClosePopup();

private:
    // A second tap during the closing animation must not send the code again.
    bool submitted_ = false;
};

} // namespace bakery
