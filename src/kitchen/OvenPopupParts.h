#pragma once
#include <string>

#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class BakedItem;
class Image;
class Label;

// What the kitchen's product popups (the cookbook and both oven popups) show of a
// product: picture, name, stars and batch size, and how they leave the screen.
struct OvenPopupParts {
    std::string enabledStarSprite;
    std::string disabledStarSprite;
    Ref<Image> icon;
    Ref<Label> titleText;
    Ref<Image> star1;
    Ref<Image> star2;
    Ref<Image> star3;
    Ref<Label> makesQuantityText;
    Ref<Animator> fadeAnimator;
    Ref<Animator> popupAnimator;

    void ShowProduct(const BakedItem& item) const;
    void PlayExit() const;
};

} // namespace bakery
