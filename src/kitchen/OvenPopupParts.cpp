/*
 * Fills the widgets the kitchen popups have in common from one product and fires their exit
 * animation; each reference is resolved at the moment of use and skipped when it yields nothing.
 */
#include "kitchen/OvenPopupParts.h"

#include "catalog/BakedItem.h"
#include "core/TextFormat.h"
#include "kitchen/Stars.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void OvenPopupParts::ShowProduct(const BakedItem& item) const {
    if (Image* i = icon.Get()) i->sprite = item.icon;
    if (Label* t = titleText.Get()) t->SetText(item.itemName);
    ShowStars(item.howManyStars(), enabledStarSprite, disabledStarSprite, {star1.Get(), star2.Get(), star3.Get()});
    if (Label* q = makesQuantityText.Get()) q->SetText(FormatN0(item.makesQuantity));
}

// Fires the triggers and nothing more: the popup stays active until its own HidePopup deactivates
// it.
void OvenPopupParts::PlayExit() const {
    if (Animator* a = fadeAnimator.Get()) a->SetTrigger("Exit");
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
}

} // namespace bakery
