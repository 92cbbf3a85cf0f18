/*
 * Builds the game's input events from key and button names, using SDL's own name tables. Key names
 * go through GameKeyName, so an event made from text carries the same name as one made from a key
 * code.
 */
#include "backend/sdl/SdlKeys.h"

#include <SDL.h>

namespace bakery {

std::string GameKeyName(int sdlKey) {
    switch (sdlKey) {
    case SDLK_BACKSPACE: return keys::kBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::kEnter;
    case SDLK_ESCAPE: return keys::kEscape;
    case SDLK_SPACE: return keys::kSpace;
    case SDLK_LEFT: return keys::kLeft;
    case SDLK_RIGHT: return keys::kRight;
    case SDLK_UP: return keys::kUp;
    case SDLK_DOWN: return keys::kDown;
    case SDLK_TAB: return keys::kTab;
    case SDLK_DELETE: return keys::kDelete;
    case SDLK_PAGEUP: return keys::kPageUp;
    case SDLK_PAGEDOWN: return keys::kPageDown;
    default: return SDL_GetKeyName(sdlKey);
    }
}

// "Ctrl+Shift+Up" loses Ctrl, then Shift, and leaves Up as the key; "Ctrl++" leaves "+". An
// unknown modifier fails the whole name, and by then `out` has already been reset, so it is of use
// only when this returns true.
bool KeyEventFor(const std::string& name, bool down, InputEvent& out) {
    out = InputEvent{};
    out.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    std::string rest = name;
    for (;;) {
        const size_t plus = rest.find('+');
        // "+" alone, or a name ending in it, is the key itself.
        if (plus == std::string::npos || plus == 0 || plus + 1 == rest.size()) break;
        const std::string mod = rest.substr(0, plus);
        if (mod == "Shift") out.shift = true;
        else if (mod == "Ctrl") out.ctrl = true;
        else if (mod == "Alt") out.alt = true;
        else return false;
        rest = rest.substr(plus + 1);
    }
    const SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
    if (key == SDLK_UNKNOWN) return false;
    out.text = GameKeyName(key);
    return true;
}

// Here `out` stays untouched when the name is unknown.
bool ButtonEventFor(const std::string& name, bool down, InputEvent& out) {
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    out = InputEvent{};
    out.type = down ? InputEventType::ButtonDown : InputEventType::ButtonUp;
    // The name is read back from SDL, so the event carries SDL's spelling and not the caller's.
    out.text = SDL_GameControllerGetStringForButton(b);
    return true;
}

} // namespace bakery
