/*
 * One press moves the view that belongs to the current state by a page, as a share of its
 * content's width; in other states, or with no view or content to measure, the press does nothing.
 */
#include "core/ScrollButton.h"

#include <algorithm>

#include "core/MainStateController.h"

namespace bakery {

void ScrollButton::ButtonPress() {
    MainStateController* states = MainStateController::SharedInstance();
    const std::string state = states ? states->GetStateName() : "";
    ScrollRect* view = state == "bakery"    ? bakeryScrollRect.Get()
                       : state == "kitchen" ? kitchenScrollRect.Get()
                                            : nullptr;
    if (!view) return;
    GameObject* content = view->content.Get();
    const float width = content ? content->rect.Size().x : 0;
    if (width <= 0) return;
    // Content 5400 wide gives a step of 0.25, so a right press at 0.9 stops at 1.
    const float step = kPageWidth / width;
    const float x = view->HorizontalNormalizedPosition();
    view->SetHorizontalNormalizedPosition(LeftButton ? std::max(0.0f, x - step) : std::min(1.0f, x + step));
}

} // namespace bakery
