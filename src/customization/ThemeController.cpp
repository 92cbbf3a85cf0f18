/*
 * Fills the four decoration groups from a JSON asset, applies the player's saved choices and
 * answers which theme a part wears or previews. Loading has to come before the saved choices,
 * because those are names looked up in the loaded lists. A bad theme is dropped on its own, while
 * the rest of its group and the other groups still load. Saving goes through the groups and ends
 * in a change event that redraws the bakery.
 */
#include "customization/ThemeController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "core/Money.h"

#include "platform/content/AssetStore.h"
#include "platform/scene/SharedInstance.h"
#include "platform/system/Log.h"

namespace bakery {

ThemeController* ThemeController::SharedInstance() {
    // The bakery:: prefix is needed: inside this method the plain name SharedInstance means the
    // method itself, not the class template.
    static bakery::SharedInstance<ThemeController> shared;
    return shared.Get();
}

void ThemeController::Awake() {
    if (!themesAsset.empty()) {
        if (auto text = AssetStore::Current().Read(themesAsset)) LoadFromText(*text, themesAsset);
        else Log::Error("ThemeController: asset '" + themesAsset + "' not found; the bakery keeps its plain look");
    }
    // Runs even when no asset was read, so groups filled by code before Awake get their saved
    // themes too.
    InitCurrentThemes();
}

namespace {

// Reads one theme; false (with `why`) when it cannot be used.
bool ReadTheme(const nlohmann::json& j, Theme& out, std::string& why) {
    // The comma operator sets `why` and then yields false. `out` may be half filled by the time a
    // later check fails, so the caller must drop it.
    if (!j.is_object()) return why = "a theme must be an object", false;
    // One unknown or mistyped field rejects the whole theme, whereas ReadGroup only logs such a
    // field and goes on.
    for (const auto& [key, value] : j.items()) {
        if (key == "themeHashName" && value.is_string()) out.themeHashName = value.get<std::string>();
        else if (key == "cost") {
            const Result<Money> cost = Money::FromJson(value);
            if (!cost) return why = cost.Error(), false;
            out.cost = *cost;
        } else if (key == "sprites" && value.is_array()) {
            for (const auto& sprite : value) {
                if (!sprite.is_string()) return why = "\"sprites\" must list picture names", false;
                out.sprites.push_back(sprite.get<std::string>());
            }
        } else return why = "unknown or mistyped theme field \"" + key + "\"", false;
    }
    if (out.themeHashName.empty()) return why = "a theme needs its \"themeHashName\"", false;
    return true;
}

void ReadGroup(const nlohmann::json& j, ThemeGroup& out, const std::string& where) {
    if (!j.is_object()) {
        Log::Error(where + ": a theme group must be an object");
        return;
    }
    // Starting from a fresh group keeps a second load from appending to the old list. A value that
    // is not an object has already returned above and leaves the group as it was.
    out = ThemeGroup{};
    for (const auto& [key, value] : j.items()) {
        if (key == "groupHashName" && value.is_string()) out.groupHashName = value.get<std::string>();
        else if (key == "currentThemeIndex" && value.is_number_integer()) out.currentThemeIndex = value.get<int32_t>();
        else if (key == "themeList" && value.is_array()) {
            // Dropped themes leave no gap, so indexes count the themes kept: if entry 1 of four is
            // dropped, index 1 is the file's entry 2. The log still gives the position in the
            // file.
            for (size_t i = 0; i < value.size(); ++i) {
                Theme theme;
                std::string why;
                const std::string at = where + ".themeList[" + std::to_string(i) + "]";
                if (!ReadTheme(value[i], theme, why)) Log::Error(at + ": " + why + "; left out");
                else if (std::any_of(out.themeList.begin(), out.themeList.end(),
                                     [&](const Theme& t) { return t.themeHashName == theme.themeHashName; }))
                    Log::Error(at + ": repeats the theme name '" + theme.themeHashName + "'; left out");
                else out.themeList.push_back(std::move(theme));
            }
        } else Log::Error(where + ": unknown or mistyped group field \"" + key + "\"");
    }
    if (out.groupHashName.empty()) Log::Error(where + ": a theme group needs its \"groupHashName\"");
    // Done after the loop because currentThemeIndex may turn up at any point among the keys.
    out.currentPreviewThemeIndex = out.currentThemeIndex;
}

} // namespace

bool ThemeController::LoadFromText(std::string_view text, std::string_view source) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error(std::string(source) + ": not a JSON object of theme groups");
        return false;
    }
    for (const auto& [key, value] : j.items()) {
        const std::string where = std::string(source) + ": " + key;
        if (key == "Walls") ReadGroup(value, Walls, where);
        else if (key == "Lights") ReadGroup(value, Lights, where);
        else if (key == "CounterTops") ReadGroup(value, CounterTops, where);
        else if (key == "FrontPanels") ReadGroup(value, FrontPanels, where);
        else Log::Error(where + ": unknown theme group");
    }
    // True means the text was a JSON object; single groups may still have been rejected, and a
    // group the text does not name keeps its contents.
    return true;
}

void ThemeController::InitCurrentThemes() {
    for (ThemeGroup* group : {&Walls, &Lights, &CounterTops, &FrontPanels}) group->LoadThemeIndex();
}

namespace {

// One switch serves both the const and the non-const Group. Pointer gives the null branch the same
// type as the other branches, which the deduced return type requires.
template <typename Self>
auto* GroupOf(Self& self, ThemeType themeType) {
    using Pointer = decltype(&self.Walls);
    switch (themeType) {
    case ThemeType::Walls: return &self.Walls;
    case ThemeType::Lights: return &self.Lights;
    case ThemeType::CounterTops: return &self.CounterTops;
    case ThemeType::FrontPanels: return &self.FrontPanels;
    default: return Pointer(nullptr);
    }
}

} // namespace

ThemeGroup* ThemeController::Group(ThemeType themeType) { return GroupOf(*this, themeType); }
const ThemeGroup* ThemeController::Group(ThemeType themeType) const { return GroupOf(*this, themeType); }

const Theme* ThemeController::GetTheme(ThemeType themeType, bool preview) const {
    const ThemeGroup* group = Group(themeType);
    return group ? group->CurrentTheme(preview) : nullptr;
}

void ThemeController::Save(bool setFromPreview) {
    ThemeGroup* groups[] = {&Walls, &Lights, &CounterTops, &FrontPanels};
    // The copy has to come before the saving loop, because SaveTheme("") stores the name found at
    // currentThemeIndex.
    if (setFromPreview)
        for (ThemeGroup* group : groups) group->currentThemeIndex = group->currentPreviewThemeIndex;
    for (ThemeGroup* group : groups) group->SaveTheme("");
    OnThemeChange.Raise(false);
}

} // namespace bakery
