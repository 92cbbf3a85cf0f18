#pragma once
#include <string>

namespace bakery {

// The window's size and fullscreen state, remembered between runs in a small
// file of its own (the saved game is no place for it).
struct WindowState {
    static constexpr int kMinWidth = 400, kMinHeight = 240;
    static constexpr int kMaxSide = 16384;

    int width = 1280;
    int height = 768;
    bool fullscreen = false;

    // The file's values, or `defaults` where it is missing or unreadable.
    static WindowState Load(const std::string& path, const WindowState& defaults);
    bool Save(const std::string& path) const;
    // ConfigDir()/window.json
    static std::string DefaultPath();
};

} // namespace bakery
