#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "customization/Theme.h"

namespace bakery {

// Where a group's chosen theme is saved: "Player_" + group name.
inline std::string ThemeKey(const std::string& groupHashName) { return "Player_" + groupHashName; }

// The choices of one decoration part, the one in use and the one being previewed.
// Index 0 of the list is the default look.
struct ThemeGroup {
    std::string groupHashName;
    int32_t currentThemeIndex = 0;
    int32_t currentPreviewThemeIndex = 0;
    std::vector<Theme> themeList;

    // Takes the saved theme as current; a name no longer in the list falls back to the
    // first theme, no save at all keeps the authored index.
    void LoadThemeIndex();
    // The previewed or the current theme, or none when that index is outside the list.
    const Theme* CurrentTheme(bool preview) const;
    // Saves `hash`, or the current theme's name when `hash` is empty.
    void SaveTheme(std::string hash);

    void IncrementPreview();
    void DecrementPreview();
    void ResetPreview() { currentPreviewThemeIndex = currentThemeIndex; }
    bool isPreviewSameAsCurrent() const { return currentPreviewThemeIndex == currentThemeIndex; }
};

} // namespace bakery
