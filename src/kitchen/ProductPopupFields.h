#pragma once
#include "platform/data/TypeBuilder.h"

namespace bakery {

// The authored fields of a popup that presents a product (OvenPopupParts), and its
// close and hide entry points; registered the same way by every such popup.
template <typename T>
TypeBuilder<T>& ProductFields(TypeBuilder<T>& type) {
    return type.Field("enabledStarSprite", &T::enabledStarSprite)
        .Field("disabledStarSprite", &T::disabledStarSprite)
        .Field("icon", &T::icon)
        .Field("titleText", &T::titleText)
        .Field("star1", &T::star1)
        .Field("star2", &T::star2)
        .Field("star3", &T::star3)
        .Field("makesQuantityText", &T::makesQuantityText)
        .Field("fadeAnimator", &T::fadeAnimator)
        .Field("popupAnimator", &T::popupAnimator)
        .Method("ButtonClosePopup", &T::ButtonClosePopup)
        .Method("HidePopup", &T::HidePopup);
}

} // namespace bakery
