/*
 * Passes the typed code to the game controller's redeem component, clears the input and triggers
 * the exit animations.
 */
#include "online/POPUP_RedeemCode.h"

#include "core/GameController.h"
#include "online/RedeemCode.h"
#include "platform/anim/Animator.h"
#include "platform/ui/InputField.h"

namespace bakery {

void POPUP_RedeemCode::ButtonSubmitRedeemCode() {
    if (submitted_) return;
    submitted_ = true;
    InputField* input = codeInput.Get();
    const std::string code = input ? input->GetText() : std::string();
    // With no controller or redeem component nothing is sent, yet the field is still cleared and
    // the popup still closes.
    if (GameController* game = GameController::SharedInstance())
        if (RedeemCode* redeem = game->redeemCode.Get()) redeem->ProcessRedeemCode(code);
    if (input) input->SetText("");
    ButtonClosePopup();
}

void POPUP_RedeemCode::ButtonClosePopup() {
    if (Animator* a = fadeAnimator.Get()) a->SetTrigger("Exit");
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
}

} // namespace bakery
