#include "platform/ui/InputRouter.h"

#include "platform/input/InputEvent.h"
#include "platform/system/Screen.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/UIInput.h"

namespace bakery {

void InputRouter::Route(const InputEvent& e) {
    switch (e.type) {
    case InputEventType::PointerDown:
        focus_.PointerUsed();
        if (e.button == 1) input_.PointerDown(e.position);
        break;
    case InputEventType::PointerUp:
        if (e.button == 1) input_.PointerUp(e.position);
        break;
    case InputEventType::PointerMove:
        focus_.PointerUsed();
        input_.PointerMove(e.position);
        break;
    case InputEventType::Wheel: input_.Scroll(e.position, e.wheel.y); break;
    case InputEventType::Text: input_.TypeText(e.text); break;
    case InputEventType::KeyDown: KeyDown(e); break;
    case InputEventType::KeyUp: focus_.Release(ActionForKey(e.text, e.shift)); break;
    case InputEventType::ButtonDown: focus_.Press(ActionForButton(e.text), false, true); break;
    case InputEventType::ButtonUp: focus_.Release(ActionForButton(e.text)); break;
    case InputEventType::Quit: break;
    }
}

void InputRouter::KeyDown(const InputEvent& e) {
    // A held key repeats: editing keys act on each repeat, the game's own keys
    // (Space for a screenshot) only on the press.
    if (!e.repeat) Keyboard::Press(e.text);
    if (e.text == keys::kBackspace) {
        input_.Backspace();
        return;
    }
    // Enter in a field being typed into sends it; anywhere else it presses the focus.
    if (e.text == keys::kEnter && input_.FocusedField()) {
        if (!e.repeat) input_.Submit();
        return;
    }
    // Modified keys are the window's and the desktop's (Ctrl+Q, Alt+Enter), not moves.
    if (e.ctrl || e.alt) return;
    focus_.Press(ActionForKey(e.text, e.shift), e.repeat);
}

} // namespace bakery
