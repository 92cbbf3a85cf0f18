#include "kitchen/OvenPopupParts.h"

#include "catalog/BakedItem.h"
#include "core/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void OvenPopupParts::ShowProduct(const BakedItem& item) const {
    if (Image* i = icon.Get()) i->sprite = item.icon;
    if (Label* t = titleText.Get()) t->SetText(item.itemName);
    const int32_t stars = item.howManyStars();
    const Ref<Image>* images[] = {&star1, &star2, &star3};
    for (int32_t i = 0; i < 3; ++i)
        if (Image* star = images[i]->Get()) star->sprite = stars >= i + 1 ? enabledStarSprite : disabledStarSprite;
    if (Label* q = makesQuantityText.Get()) q->SetText(GameController::FormatN0(item.makesQuantity));
}

void OvenPopupParts::PlayExit() const {
    if (Animator* a = fadeAnimator.Get()) a->SetTrigger("Exit");
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
}

} // namespace bakery
