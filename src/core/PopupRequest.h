#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace bakery {

// The popup manager's door for code below the core: a folder that may not include
// the popup manager itself asks for a popup through these, and the main scene's
// popup manager queues it like any other request.
enum class PopupButtonTheme : int32_t { None = 0, Normal = 1, Red = 2, Green = 3 };

struct PopupRequest {
    PopupButtonTheme buttonThemeL = PopupButtonTheme::None;
    PopupButtonTheme buttonThemeR = PopupButtonTheme::None;
    std::string textButtonL;
    std::string textButtonR;
    std::function<void()> actionButtonL;
    std::function<void()> actionButtonR;
    std::string textTitle; // empty: no title bar
    std::string mainText;
    std::string icon; // a sprite name; empty: no icon
};

// False when the scene has no popup manager (the request is then dropped).
bool RequestPopup(PopupRequest request);
// A popup is on screen now.
bool IsPopupShowing();

} // namespace bakery
