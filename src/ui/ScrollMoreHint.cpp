/*
 * Compares, on every update, the bottom edge of the scroll view's content with that of its clip
 * rectangle and switches the hint object to match.
 */
#include "ui/ScrollMoreHint.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

bool ScrollMoreHint::MoreBelow(const ScrollRect& scroll) {
    const GameObject* content = scroll.content.Get();
    if (!content) return false;
    // Layout units grow upwards: the content's bottom edge lies below the view's.
    const auto bottom = [](const Rect& r) { return std::min(r.y, r.y + r.h); };
    // With the view's bottom at 100, content ending at 99.4 counts as below and 99.6 does not.
    return bottom(content->rect.WorldRect()) < bottom(scroll.ClipRect()) - 0.5f;
}

void ScrollMoreHint::Update(float) {
    const ScrollRect* scroll = scrollRect.Get();
    GameObject* shown = hint.Get();
    if (!shown) return;
    // Without a scroll view the hint is hidden.
    const bool more = scroll && MoreBelow(*scroll);
    if (shown->ActiveSelf() != more) shown->SetActive(more);
}

} // namespace bakery
