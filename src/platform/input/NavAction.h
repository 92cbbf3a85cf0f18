#pragma once
#include <string>

namespace bakery {

// What a key or a pad button asks of the UI when no pointer is used.
enum class NavAction { None, Up, Down, Left, Right, Next, Previous, Submit, Cancel, PreviousPage, NextPage, Menu };

// Arrows move, Tab and Shift+Tab step in reading order, Enter presses, Escape
// cancels, PageUp and PageDown turn pages. Space is the screenshot key and
// means nothing here.
NavAction ActionForKey(const std::string& key, bool shift);
// The d-pad moves, a presses, b and back cancel, the shoulders turn pages,
// start opens the menu.
NavAction ActionForButton(const std::string& button);
// The name a Shortcut lists the action by ("cancel", "previous-page",
// "next-page", "menu"); empty for the moves and the press.
std::string ShortcutName(NavAction action);

} // namespace bakery
