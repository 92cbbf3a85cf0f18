/*
 * Placing the view goes through Init: a set target wins and is handed to SnapTo, otherwise the
 * content goes to `contentPos`. PassDrag hands drag events on unchanged and refuses them when it
 * has no scroll view.
 */
#include "ui/ScrollHelpers.h"

#include "platform/system/Log.h"
#include "platform/scene/Scene.h"
#include "platform/ui/LayoutGroup.h"

namespace bakery {

void ScrollDefault::OnEnable() {
    // The first showing is followed by Start, which does the same.
    if (started_) Init();
    started_ = true;
}

void ScrollDefault::Init() {
    if (!scrollRect) {
        Log::Warning("Unable to scroll as references are not set!");
        return;
    }
    if (GameObject* target = scrollToObject.Get()) {
        SnapTo(target, true);
        return;
    }
    if (GameObject* content = scrollRect->content.Get()) content->rect.SetAnchoredPosition(contentPos);
}

void ScrollDefault::ChangeScrollToObject(GameObject* rt) {
    scrollToObject = Ref<GameObject>(rt);
    Init();
}

void ScrollDefault::SnapTo(GameObject* target, bool updateSavedOffset) {
    ScrollRect* view = scrollRect.Get();
    GameObject* content = view ? view->content.Get() : nullptr;
    if (!view || !content || !target) return;
    // The positions below come from the layout, so it has to be brought up to date before they are
    // read.
    if (Scene* s = GetScene()) LayoutGroup::RebuildAll(*s);
    const RectTransform& frame = view->GetGameObject()->rect;
    // Both points are taken in the view's own space, so their difference is where the content must
    // be for the target to reach the origin: content at x -50 and target at x 250 give -300.
    const Vec2 contentLocal = frame.WorldToLocal(content->rect.WorldPosition());
    Vec2 targetLocal = frame.WorldToLocal(target->rect.WorldPosition());
    // The target's offset across the scroll direction is left out of the move.
    if (horizontal) targetLocal.y = 0;
    else targetLocal.x = 0;
    content->rect.SetAnchoredPosition(contentLocal - targetLocal);
    if (updateSavedOffset) savedOffset = content->rect.AnchoredPosition();
}

bool PassDrag::AcceptsDrag() const { return scrollRect && scrollRect->AcceptsDrag(); }
void PassDrag::OnBeginDrag(const PointerEvent& e) {
    if (ScrollRect* s = scrollRect.Get()) s->OnBeginDrag(e);
}
void PassDrag::OnDrag(const PointerEvent& e) {
    if (ScrollRect* s = scrollRect.Get()) s->OnDrag(e);
}
void PassDrag::OnEndDrag(const PointerEvent& e) {
    if (ScrollRect* s = scrollRect.Get()) s->OnEndDrag(e);
}

} // namespace bakery
