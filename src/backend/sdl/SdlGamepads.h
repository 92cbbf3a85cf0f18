#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;
struct _SDL_GameController;

namespace bakery {

// The game controllers plugged in, through SDL's game-controller layer: SDL's
// own mapping database names every known pad's buttons alike, and a mapping in
// SDL_GAMECONTROLLERCONFIG (or the file SDL_GAMECONTROLLERCONFIG_FILE names)
// adds or replaces one, as SDL reads them at start. Pads come and go while the
// game runs. Buttons arrive as ButtonDown / ButtonUp by SDL's button names; the
// left stick pushed past half way arrives as the d-pad's buttons.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // False when the event is not a controller's; otherwise its events go to `out`.
    bool Translate(const SDL_Event& e, std::vector<InputEvent>& out);
    size_t Count() const { return pads_.size(); }
    // The names of the pads open now, in the order they came.
    std::vector<std::string> Names() const;

    // How far the stick must go before it counts as a d-pad press, and how far
    // back before it lets go: the gap keeps a stick held near the edge from
    // chattering.
    static constexpr int kPressAt = 16384;
    static constexpr int kReleaseAt = 10000;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::string name;
        int order = 0;
        const char* stickX = nullptr; // the d-pad button the stick holds on each axis
        const char* stickY = nullptr;
    };
    void Open(int deviceIndex);
    void Close(int instanceId, std::vector<InputEvent>& out);
    void Stick(Pad& pad, bool xAxis, int value, std::vector<InputEvent>& out);

    bool ready_ = false;
    int opened_ = 0;
    std::map<int, Pad> pads_; // by SDL's joystick instance id
};

} // namespace bakery
