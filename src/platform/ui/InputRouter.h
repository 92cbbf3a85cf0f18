#pragma once

namespace bakery {

class FocusManager;
class UIInput;
struct InputEvent;

// Where each event a device sends goes: pointer events to the pointer routing
// (and the focus ring away), typed text and editing keys to the field being
// typed into, keys and pad buttons to the focus. Windows and scripts both send
// their events through here, so a script's key is the player's key.
class InputRouter {
public:
    InputRouter(UIInput& input, FocusManager& focus) : input_(input), focus_(focus) {}

    // Quit is left to the caller.
    void Route(const InputEvent& e);

private:
    void KeyDown(const InputEvent& e);

    UIInput& input_;
    FocusManager& focus_;
};

} // namespace bakery
