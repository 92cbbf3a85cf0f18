#pragma once
#include <string>

#include "platform/input/InputEvent.h"

namespace bakery {

// The game's name for an SDL key code: Return and the keypad's Enter are both
// keys::kEnter, the arrows and the editing keys keep their own names, any other
// key is SDL's name for it.
std::string GameKeyName(int sdlKey);
// The key event the window sends for SDL's key name (`Return`, `Escape`, `Up`,
// ...), with `Shift+`, `Ctrl+` and `Alt+` in front for held modifiers; false for
// a name SDL does not know.
bool KeyEventFor(const std::string& name, bool down, InputEvent& out);
// The button event a pad sends for SDL's button name (`a`, `dpup`, ...); false
// for a name SDL does not know.
bool ButtonEventFor(const std::string& name, bool down, InputEvent& out);

} // namespace bakery
