#pragma once
#include <string>

#include "platform/scene/Vec2.h"

namespace bakery {

enum class InputEventType {
    PointerDown,
    PointerUp,
    PointerMove,
    Wheel,
    Text,
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    Quit
};

// One thing the player did, already in the game's terms: pointer positions in
// layout units (800 x 480, y up), keys by name.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vec2 position;       // pointer events
    int button = 0;      // 1 left, 2 middle, 3 right
    Vec2 wheel;          // scroll steps; y positive away from the player
    std::string text;    // Text: UTF-8 typed; KeyDown/KeyUp: the key name; ButtonDown/Up: the pad button's name
    bool repeat = false; // KeyDown held down
    bool ctrl = false, alt = false, shift = false;
};

// The names KeyDown carries for the keys the game reacts to; other keys carry
// the backend's own name for them.
namespace keys {
inline constexpr const char* kBackspace = "Backspace";
inline constexpr const char* kEnter = "Enter";
inline constexpr const char* kEscape = "Escape";
inline constexpr const char* kSpace = "Space";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kRight = "Right";
inline constexpr const char* kUp = "Up";
inline constexpr const char* kDown = "Down";
inline constexpr const char* kTab = "Tab";
inline constexpr const char* kDelete = "Delete";
inline constexpr const char* kPageUp = "PageUp";
inline constexpr const char* kPageDown = "PageDown";
} // namespace keys

// Game-controller buttons by the names the common controller layout gives them
// (a face button at the bottom, b at the right, ...). The left stick, pushed
// past half way, arrives as the d-pad's buttons.
namespace pad {
inline constexpr const char* kA = "a";
inline constexpr const char* kB = "b";
inline constexpr const char* kX = "x";
inline constexpr const char* kY = "y";
inline constexpr const char* kBack = "back";
inline constexpr const char* kStart = "start";
inline constexpr const char* kLeftShoulder = "leftshoulder";
inline constexpr const char* kRightShoulder = "rightshoulder";
inline constexpr const char* kUp = "dpup";
inline constexpr const char* kDown = "dpdown";
inline constexpr const char* kLeft = "dpleft";
inline constexpr const char* kRight = "dpright";
} // namespace pad

} // namespace bakery
