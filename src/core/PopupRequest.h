#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace bakery {

// The one door to the main scene's popup, from any folder. A request describes the
// popup; write it with designated fields so a reader sees which button is which:
//
//     RequestPopup({.buttonThemeR = PopupButtonTheme::Normal, .textButtonR = "CLOSE",
//                   .textTitle = "Inventory Full!", .mainText = "..."});
//
// Every field has a default, so a request names only what it shows. Without a popup
// manager in the scene every request is treated the same way: it is dropped, the log
// says which, and the door answers false.
enum class PopupButtonTheme : int32_t { None = 0, Normal = 1, Red = 2, Green = 3 };

struct PopupRequest {
    PopupButtonTheme buttonThemeL = PopupButtonTheme::None; // None: no left button
    PopupButtonTheme buttonThemeR = PopupButtonTheme::None;
    std::string textButtonL{};
    std::string textButtonR{};
    std::function<void()> actionButtonL{}; // empty: the button only closes the popup
    std::function<void()> actionButtonR{};
    std::string textTitle{}; // empty: no title bar
    std::string mainText{};
    std::string icon{}; // a sprite name; empty: no icon
    // Lines "name: amount" drawn as a table, names on the left and amounts on the right.
    bool figures = false;
};

bool RequestPopup(PopupRequest request);
// The two shapes most popups take: a message with one "OKAY" that only closes, and a
// question with a red "NO" that only closes and a green "YES" that runs `onYes`.
bool PopupMessage(const std::string& title, const std::string& text, const std::string& icon = "");
bool PopupConfirm(const std::string& title, const std::string& text, std::function<void()> onYes);
// A popup is on screen now.
bool IsPopupShowing();

} // namespace bakery
