#pragma once

namespace bakery {

// The program's own life: game code asks to quit, the frame loop of the window (or
// of a headless run) ends once the current frame is done.
class Application {
public:
    static void Quit();
    static bool QuitRequested();
    // A new run (or test) starts with no request.
    static void ClearQuitRequest();
};

} // namespace bakery
