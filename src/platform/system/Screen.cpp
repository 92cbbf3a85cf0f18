/*
 * Keeps the screen's settings and the pressed keys in function-local statics, created on first use
 * and shared by every caller. A key reported through Press stays pressed until NextFrame empties
 * the whole set, and pressing it twice in between counts once.
 */
#include "platform/system/Screen.h"

#include <set>

namespace bakery {
namespace {
struct ScreenState {
    int width = 800;
    int height = 480;
    bool handheld = false;
    int sleepTimeout = 0;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
std::set<std::string>& Pressed() {
    static std::set<std::string> keys;
    return keys;
}
} // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
bool Screen::IsHandheld() { return S().handheld; }
void Screen::Set(int widthPixels, int heightPixels, bool handheld) {
    // Neither side is stored below 1, so Set(0, -5) gives 1 x 1 and dividing by a side is
    // possible.
    S().width = widthPixels > 0 ? widthPixels : 1;
    S().height = heightPixels > 0 ? heightPixels : 1;
    S().handheld = handheld;
}
void Screen::SetSleepTimeout(int value) { S().sleepTimeout = value; }
int Screen::SleepTimeout() { return S().sleepTimeout; }

bool Keyboard::WasPressed(const std::string& key) { return Pressed().count(key) > 0; }
void Keyboard::Press(const std::string& key) { Pressed().insert(key); }
void Keyboard::NextFrame() { Pressed().clear(); }

} // namespace bakery
