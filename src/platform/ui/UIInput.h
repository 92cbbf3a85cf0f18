#pragma once
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class Component;
class Engine;
class GameObject;
class InputField;

// Routes one pointer (mouse or finger) to the UI of the engine's active scene,
// with no window involved: the app feeds it layout points, tests and scripts
// call it directly.
//
// The element under a point is the last object, in drawing order (tree order,
// children after their parent), that is active, carries a Graphic with
// raycastTarget, contains the point, is not inside a CanvasGroup that lets the
// pointer through, and is not clipped away by an enclosing scroll view.
//
// A press goes to the nearest PressHandler (button, slider, text field) on that
// element or its ancestors. Once the pointer has moved further than
// dragThreshold the gesture becomes a drag of the nearest DragHandler (a scroll
// view): the pressed control then gets its release but no click.
class UIInput {
public:
    explicit UIInput(Engine& engine) : engine_(engine) {}

    float dragThreshold = 5; // layout units

    void PointerDown(Vec2 layoutPoint);
    void PointerMove(Vec2 layoutPoint);
    void PointerUp(Vec2 layoutPoint);
    void Scroll(Vec2 layoutPoint, float wheelDelta);
    // Once a frame: times the current press and tells the pressed control it is held.
    void Update(float dt);

    // Down and up at one point, as a quick tap.
    void Tap(Vec2 layoutPoint);
    GameObject* ElementAt(Vec2 layoutPoint) const;

    bool IsPressing() const { return pressing_; }
    bool IsDragging() const { return dragging_; }
    float PressDuration() const { return pressing_ ? held_ : 0; }
    // The control holding the current press (null when none or the press became a drag).
    Component* PressedHandler() const;

    // Keyboard text goes to the focused field. A tap on a field focuses it; a
    // press anywhere else ends the focus.
    InputField* FocusedField() const;
    void Focus(InputField* field);
    void TypeText(const std::string& text);
    void Backspace();
    void Submit();

private:
    void EndPress(Vec2 layoutPoint, bool allowClick);
    void ClearFocus();

    Engine& engine_;
    bool pressing_ = false;
    bool dragging_ = false;
    bool stoppedView_ = false; // the press only stopped a moving view: no click
    float held_ = 0;
    Vec2 pressPoint_;
    Vec2 lastPoint_;
    Ref<Component> press_;
    Ref<Component> drag_;
    Ref<InputField> focused_;
};

} // namespace bakery
