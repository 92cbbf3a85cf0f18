#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vec2.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {

// Opens a scroll view at a set place, or with a chosen child at its origin.
class ScrollDefault : public Component {
public:
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> scrollToObject;
    Vec2 contentPos;
    bool horizontal = true;
    Vec2 savedOffset;

    void Start() override { Init(); }
    void OnEnable() override;
    void Init();
    void Refresh() { Init(); }
    void ChangeScrollToObject(GameObject* rt);
    void SnapTo(GameObject* target, bool updateSavedOffset);

private:
    bool started_ = false;
};

// Forwards drags that start on its element (a button in a list) to a scroll view.
class PassDrag : public Component, public DragHandler {
public:
    Ref<ScrollRect> scrollRect;

    bool WantsUpdate() const override { return false; }
    bool AcceptsDrag() const override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
};

} // namespace bakery
