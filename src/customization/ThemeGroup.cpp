/*
 * Keeps a part's chosen theme and its previewed theme as two indexes into one list, stores the
 * choice by name and steps the preview round the list in a ring. Storing names lets the list be
 * reordered without changing what the player chose.
 */
#include "customization/ThemeGroup.h"

#include <algorithm>

#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

namespace bakery {

void ThemeGroup::LoadThemeIndex() {
    const std::string saved = GamePrefs().GetString(ThemeKey(groupHashName), "");
    if (saved.empty()) {
        Log::Warning("No theme saved for (" + groupHashName + ")!");
        return;
    }
    for (size_t i = 0; i < themeList.size(); ++i) {
        if (themeList[i].themeHashName == saved) {
            currentThemeIndex = int32_t(i);
            return;
        }
    }
    Log::Warning("Unable to find theme '" + saved + "'! Resetting to default...");
    currentThemeIndex = 0;
}

const Theme* ThemeGroup::CurrentTheme(bool preview) const {
    // The index that is read is the one checked: a preview index may point elsewhere
    // than the current one.
    const int32_t index = preview ? currentPreviewThemeIndex : currentThemeIndex;
    if (themeList.empty() || index < 0 || size_t(index) >= themeList.size()) {
        Log::Warning("ThemeList is empty!");
        return nullptr;
    }
    // Points into themeList, so it must not be kept across a reload of the group.
    return &themeList[size_t(index)];
}

void ThemeGroup::SaveTheme(std::string hash) {
    // A hash passed in is not checked against the list; LoadThemeIndex would later turn an unknown
    // one into index 0.
    if (hash.empty())
        if (const Theme* current = CurrentTheme(false)) hash = current->themeHashName;
    if (hash.empty()) {
        Log::Warning("Unable to save theme (" + groupHashName + ")!");
        return;
    }
    GamePrefs().SetString(ThemeKey(groupHashName), hash);
    Log::Info("Saved theme (" + groupHashName + ") as '" + hash + "'");
}

void ThemeGroup::IncrementPreview() {
    ++currentPreviewThemeIndex;
    // With three themes, 2 steps to 3 and wraps to 0; an empty list also ends at 0.
    if (currentPreviewThemeIndex >= int32_t(themeList.size())) currentPreviewThemeIndex = 0;
}

void ThemeGroup::DecrementPreview() {
    --currentPreviewThemeIndex;
    // With three themes, 0 steps to -1 and wraps to 2. For an empty list, max turns -1 into 0.
    if (currentPreviewThemeIndex < 0) currentPreviewThemeIndex = std::max(int32_t(themeList.size()) - 1, 0);
}

} // namespace bakery
