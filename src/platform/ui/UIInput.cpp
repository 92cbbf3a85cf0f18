/*
 * Turns pointer, wheel and keyboard input into calls on the element concerned. PointerDown picks
 * the nearest press and drag handlers at the hit object, PointerMove may turn the press into a
 * drag, and PointerUp ends in EndPress, which decides on the click and on focus for a text field.
 * The handlers are held as references and looked up again on later events, because one may be
 * hidden or destroyed during a gesture. Typed text goes to the focused field alone.
 */
#include "platform/ui/UIInput.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PressHandler.h"
#include "platform/ui/ScrollRect.h"

namespace bakery {
namespace {

// Takes the nearest handler even if it refuses presses, so a switched-off button still shields its
// parent; NearestDrag instead passes over those that refuse.
template <typename H>
Component* NearestPress(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get())) return c.get();
    return nullptr;
}

Component* NearestDrag(GameObject* o) {
    for (; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && d->AcceptsDrag()) return c.get();
    return nullptr;
}

PressHandler* AsPress(Component* c) { return c && c->IsActiveInHierarchy() ? dynamic_cast<PressHandler*>(c) : nullptr; }
DragHandler* AsDrag(Component* c) { return c && c->IsActiveInHierarchy() ? dynamic_cast<DragHandler*>(c) : nullptr; }

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

GameObject* UIInput::ElementAt(Vec2 layoutPoint) const {
    const Scene* scene = engine_.ActiveScene();
    return scene ? TopmostHit(*scene, layoutPoint) : nullptr;
}

Component* UIInput::PressedHandler() const { return pressing_ ? press_.Get() : nullptr; }

void UIInput::PointerDown(Vec2 p) {
    if (pressing_) EndPress(lastPoint_, false); // a second pointer is not supported: the first one ends
    GameObject* hit = ElementAt(p);
    Component* press = NearestPress<PressHandler>(hit);
    Component* drag = NearestDrag(hit);
    if (!press || press != focused_.Get()) ClearFocus();

    pressing_ = true;
    dragging_ = stoppedView_ = false;
    held_ = 0;
    pressPoint_ = lastPoint_ = p;
    const PointerEvent e{p, p, {0, 0}, 0};
    press_.Reset();
    drag_ = drag;
    // A refusing control leaves press_ empty, so it gets neither hold nor click.
    if (PressHandler* h = AsPress(press); h && h->AcceptsPress()) {
        press_ = press;
        h->OnPointerDown(e);
    }
    if (DragHandler* d = AsDrag(drag_.Get())) stoppedView_ = d->OnInitializeDrag(e);
}

void UIInput::PointerMove(Vec2 p) {
    if (!pressing_) return;
    const PointerEvent e{p, pressPoint_, p - lastPoint_, held_};
    lastPoint_ = p;
    DragHandler* d = AsDrag(drag_.Get());
    if (dragging_) {
        if (d) d->OnDrag(e);
        return;
    }
    if (!d || !d->AcceptsDrag()) return;
    // A negative threshold means the router's own. With 0, as for a slider, the <= below still
    // needs some movement before a drag begins.
    const float threshold = d->DragThreshold() >= 0 ? d->DragThreshold() : dragThreshold;
    if (Distance(p, pressPoint_) <= threshold) return;
    dragging_ = true;
    // A press on a control inside a scroll view becomes the view's drag.
    if (press_.Get() != drag_.Get()) {
        if (PressHandler* h = AsPress(press_.Get())) h->OnPointerUp(e);
        press_.Reset();
    }
    d->OnBeginDrag(e);
    d->OnDrag(e);
}

void UIInput::PointerUp(Vec2 p) {
    if (!pressing_) return;
    // Handles the last stretch of movement first, so a release beyond the threshold ends as a drag
    // and not as a click.
    PointerMove(p);
    if (dragging_) {
        if (DragHandler* d = AsDrag(drag_.Get())) d->OnEndDrag({p, pressPoint_, {0, 0}, held_});
        EndPress(p, false);
    } else {
        EndPress(p, !stoppedView_);
    }
}

void UIInput::EndPress(Vec2 p, bool allowClick) {
    const PointerEvent e{p, pressPoint_, {0, 0}, held_};
    Ref<Component> pressed = press_;
    // Cleared before any handler runs, so one that calls back in here finds no press under way;
    // pressed keeps the target for the rest.
    pressing_ = dragging_ = false;
    press_.Reset();
    drag_.Reset();
    held_ = 0;
    PressHandler* h = AsPress(pressed.Get());
    if (!h) return;
    h->OnPointerUp(e);
    // Tested after OnPointerUp, which may have switched the control off or changed what lies under
    // the pointer.
    if (!allowClick || !h->AcceptsPress() || NearestPress<PressHandler>(ElementAt(p)) != pressed.Get()) return;
    h->OnPointerClick(e);
    if (auto* field = dynamic_cast<InputField*>(pressed.Get())) Focus(field);
}

void UIInput::Scroll(Vec2 p, float wheelDelta) {
    // Climbs until a handler reports the wheel as used, so an inner view that cannot scroll passes
    // it to an outer one.
    for (GameObject* o = ElementAt(p); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* d = dynamic_cast<DragHandler*>(c.get()); d && d->OnScroll(p, wheelDelta)) return;
}

void UIInput::Update(float dt) {
    if (!pressing_) return;
    held_ += dt;
    if (dragging_) return;
    if (PressHandler* h = AsPress(press_.Get())) h->OnPointerHold({lastPoint_, pressPoint_, {0, 0}, held_});
    else press_.Reset(); // hidden or destroyed while held
}

void UIInput::Tap(Vec2 p) {
    PointerDown(p);
    PointerUp(p);
}

InputField* UIInput::FocusedField() const {
    InputField* f = focused_.Get();
    return f && f->IsFocused() ? f : nullptr;
}

void UIInput::Focus(InputField* field) {
    ClearFocus();
    if (!field) return;
    field->Focus();
    // Focus may not take, and only a field that reports it is remembered.
    if (field->IsFocused()) focused_ = field;
}

void UIInput::ClearFocus() {
    if (InputField* f = focused_.Get()) f->Unfocus();
    focused_.Reset();
}

void UIInput::TypeText(const std::string& text) {
    if (InputField* f = FocusedField()) f->InsertText(text);
}

void UIInput::Backspace() {
    if (InputField* f = FocusedField()) f->Backspace();
}

void UIInput::Submit() {
    if (InputField* f = FocusedField()) f->Submit();
}

} // namespace bakery
