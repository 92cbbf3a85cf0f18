/*
 * Shows the batch of an occupied oven and lets the player throw it away. Init binds the oven and
 * fills the labels, Update redraws the countdown about once a second, and a confirmed deletion
 * goes to the oven before the popup closes.
 */
#include "kitchen/POPUP_CurrentlyBaking.h"

#include "catalog/BakedItem.h"
#include "core/GameController.h"
#include "core/PopupRequest.h"
#include "core/TextFormat.h"
#include "kitchen/Oven.h"
#include "online/TimeSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"

namespace bakery {

void POPUP_CurrentlyBaking::OnEnable() {
    closing_ = false;
    timer = 0;
}

void POPUP_CurrentlyBaking::Init(Oven* oven) {
    if (!oven) {
        Log::Error("Oven is NULL");
        GetGameObject()->SetActive(false);
        return;
    }
    if (oven->isAvailable()) {
        Log::Warning("Oven isn't baking?");
        GetGameObject()->SetActive(false);
        return;
    }
    selectedOven = Ref<Oven>(oven);
    // Never null here: isAvailable, ruled out above, tests this very pointer.
    const BakedItem& item = *oven->BakingItem();
    ShowProduct(item);
    if (Label* t = bakeTimeText.Get()) t->SetText(SimplifySecondsText(item.BakeTime()));
    if (Label* t = bakeTimeScaleText.Get()) t->SetText(SimplifySecondsSuffix(item.BakeTime()));
    RefreshTimer();
}

void POPUP_CurrentlyBaking::Update(float dt) {
    timer += dt;
    if (timer < REFRESH_EVERY) return;
    // Set to 0, not reduced by a second, so a frame that reaches 1.02 drops the 0.02. This delays
    // the redraw a little but not the countdown, which is read from the oven.
    timer = 0;
    RefreshTimer();
}

void POPUP_CurrentlyBaking::RefreshTimer() {
    const Oven* oven = selectedOven.Get();
    if (Label* t = timerText.Get(); t && oven) t->SetText(TimeSystem::secondsToTimeString(oven->TimeRemaining()));
}

void POPUP_CurrentlyBaking::ButtonTrashBatch() {
    // The answer may come after this popup is gone, so the callback keeps a Ref and resolves it
    // then.
    Ref<POPUP_CurrentlyBaking> self(this);
    PopupConfirm("Are you sure?", "Do you want to throw away this batch to free up this oven?", [self] {
        if (POPUP_CurrentlyBaking* p = self.Get()) p->ConfirmBatchDelete();
    });
}

void POPUP_CurrentlyBaking::ConfirmBatchDelete() {
    // If the popup was closed while the question stood open, the batch is left alone.
    if (closing_) return;
    if (Oven* oven = selectedOven.Get()) oven->TrashBatch();
    ButtonClosePopup();
}

void POPUP_CurrentlyBaking::ButtonClosePopup() {
    if (closing_) return;
    closing_ = true;
    PlayExit();
}

void POPUP_CurrentlyBaking::HidePopup() { GetGameObject()->SetActive(false); }

} // namespace bakery
