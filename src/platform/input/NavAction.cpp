/*
 * Turns key and pad button names into the UI's navigation actions, and some actions into shortcut
 * names. The functions are plain look-ups with no shared state; names are compared exactly, case
 * included, and an unlisted one gives None.
 */
#include "platform/input/NavAction.h"

#include "platform/input/InputEvent.h"

namespace bakery {

NavAction ActionForKey(const std::string& key, bool shift) {
    if (key == keys::kUp) return NavAction::Up;
    if (key == keys::kDown) return NavAction::Down;
    if (key == keys::kLeft) return NavAction::Left;
    if (key == keys::kRight) return NavAction::Right;
    // Tab is the one key here that shift changes: Shift+Tab gives Previous, while Shift+Up is
    // still Up.
    if (key == keys::kTab) return shift ? NavAction::Previous : NavAction::Next;
    if (key == keys::kEnter) return NavAction::Submit;
    if (key == keys::kEscape) return NavAction::Cancel;
    if (key == keys::kPageUp) return NavAction::PreviousPage;
    if (key == keys::kPageDown) return NavAction::NextPage;
    return NavAction::None;
}

NavAction ActionForButton(const std::string& button) {
    if (button == pad::kUp) return NavAction::Up;
    if (button == pad::kDown) return NavAction::Down;
    if (button == pad::kLeft) return NavAction::Left;
    if (button == pad::kRight) return NavAction::Right;
    if (button == pad::kA) return NavAction::Submit;
    if (button == pad::kB || button == pad::kBack) return NavAction::Cancel;
    if (button == pad::kLeftShoulder) return NavAction::PreviousPage;
    if (button == pad::kRightShoulder) return NavAction::NextPage;
    if (button == pad::kStart) return NavAction::Menu;
    return NavAction::None;
}

std::string ShortcutName(NavAction action) {
    switch (action) {
    case NavAction::Cancel: return "cancel";
    case NavAction::PreviousPage: return "previous-page";
    case NavAction::NextPage: return "next-page";
    case NavAction::Menu: return "menu";
    // Next, Previous and None land here too, so a caller must take an empty name as no shortcut.
    default: return {};
    }
}

} // namespace bakery
