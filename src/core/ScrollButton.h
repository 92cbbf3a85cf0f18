#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

// Pages the bakery or the kitchen view left or right.
class ScrollButton : public Component {
public:
    bool LeftButton = false;
    Ref<ScrollRect> bakeryScrollRect;
    Ref<ScrollRect> kitchenScrollRect;

    static constexpr float kPageWidth = 1350;
    void ButtonPress();
};

} // namespace bakery
