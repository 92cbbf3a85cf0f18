#pragma once
#include <string>

namespace bakery {

// The output the game is shown on, as the backend reports it: size in pixels and
// the kind of device. A desktop is never a handheld.
struct Screen {
    static int Width();
    static int Height();
    static bool IsHandheld();
    static void Set(int widthPixels, int heightPixels, bool handheld = false);
    // The platform's "never sleep" value is -1; a desktop keeps the setting only.
    static void SetSleepTimeout(int value);
    static int SleepTimeout();
};

// Keys pressed during the current frame, filled by the backend at frame start.
struct Keyboard {
    static bool WasPressed(const std::string& key);
    static void Press(const std::string& key);
    static void NextFrame();
};

} // namespace bakery
