/*
 * Turns SDL's controller events into the game's button events and keeps the pads that are open.
 * Translate is the way in: device events open or close a pad, buttons pass through by SDL's name,
 * and left-stick motion goes to Stick, which remembers for each pad the direction it holds. Events
 * for a pad that is not open are taken but produce nothing.
 */
#include "backend/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>

#include "platform/system/Log.h"

namespace bakery {
namespace {

InputEvent Button(bool down, const std::string& name) {
    InputEvent e;
    e.type = down ? InputEventType::ButtonDown : InputEventType::ButtonUp;
    e.text = name;
    return e;
}

} // namespace

SdlGamepads::SdlGamepads() {
    // Without it the game still plays with the keyboard and the pointer.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("No game controllers: ") + SDL_GetError());
        return;
    }
    // Set only once the subsystem has started, so the destructor quits it only when this object
    // started it.
    ready_ = true;
    // Pads already plugged in arrive as added events too, on the first poll.
}

SdlGamepads::~SdlGamepads() {
    if (!ready_) return;
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The map runs by instance id, so the pads are sorted by the count each got when it was opened.
std::vector<std::string> SdlGamepads::Names() const {
    std::vector<const Pad*> order;
    for (const auto& [id, pad] : pads_) order.push_back(&pad);
    std::sort(order.begin(), order.end(), [](const Pad* a, const Pad* b) { return a->order < b->order; });
    std::vector<std::string> names;
    for (const Pad* p : order) names.push_back(p->name);
    return names;
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    // An added event carries a device index, which shifts as pads come and go. Later events carry
    // the instance id, so that is the key.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) { // SDL opens a pad once and counts: keep one reference
        SDL_GameControllerClose(c);
        return;
    }
    const char* name = SDL_GameControllerName(c);
    // SDL may have no name for a pad, and a string cannot be made from null.
    Pad pad{c, name ? name : "game controller", ++opened_};
    Log::Info("Game controller connected: " + pad.name);
    pads_.emplace(id, std::move(pad));
}

// The held buttons are asked of SDL through the pad's handle, so the releases come before the
// handle is closed.
void SdlGamepads::Close(int instanceId, std::vector<InputEvent>& out) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    // A pad pulled out while held lets go of what it held.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
        if (SDL_GameControllerGetButton(pad.controller, SDL_GameControllerButton(b)))
            if (const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(b)))
                out.push_back(Button(false, n));
    // Directions held by the stick are known only here and not among SDL's buttons, so they need
    // releases of their own.
    if (pad.stickX) out.push_back(Button(false, pad.stickX));
    if (pad.stickY) out.push_back(Button(false, pad.stickY));
    Log::Info("Game controller disconnected: " + pad.name);
    SDL_GameControllerClose(pad.controller);
    pads_.erase(it);
}

// On the x axis 17000 presses right, falling back to 12000 changes nothing, and 9000 releases it.
// A jump from 20000 to -20000 releases right first and then presses left, so the two are never
// held together.
void SdlGamepads::Stick(Pad& pad, bool xAxis, int value, std::vector<InputEvent>& out) {
    const char*& held = xAxis ? pad.stickX : pad.stickY;
    // SDL's stick y grows downwards.
    const char* wanted = held;
    if (value >= kPressAt) wanted = xAxis ? pad::kRight : pad::kDown;
    else if (value <= -kPressAt) wanted = xAxis ? pad::kLeft : pad::kUp;
    else if (std::abs(value) < kReleaseAt) wanted = nullptr;
    // Names are compared by address, which works because the held one was taken from the same
    // constants.
    if (wanted == held) return;
    if (held) out.push_back(Button(false, held));
    if (wanted) out.push_back(Button(true, wanted));
    held = wanted;
}

bool SdlGamepads::Translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        // A joystick SDL cannot name the buttons of never becomes a controller.
        if (ready_ && !SDL_IsGameController(e.jdevice.which)) {
            const char* n = SDL_JoystickNameForIndex(e.jdevice.which);
            Log::Info(std::string("The joystick ") + (n ? n : "") +
                      " has no game-controller mapping; SDL_GAMECONTROLLERCONFIG can give it one");
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, out); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!pads_.count(e.cbutton.which)) return true;
        const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
        if (n) out.push_back(Button(e.type == SDL_CONTROLLERBUTTONDOWN, n));
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        // Only the left stick acts as a d-pad; other axes count as handled and send nothing.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) Stick(it->second, true, e.caxis.value, out);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) Stick(it->second, false, e.caxis.value, out);
        return true;
    }
    default: return false;
    }
}

} // namespace bakery
