#pragma once
#include <string>
#include <string_view>

#include "customization/ThemeGroup.h"
#include "customization/ThemeType.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

// The four decoration parts of the bakery and the theme each one wears. Loads the saved
// choices when created, saves them when told, and tells the theme setters to redraw:
// with `preview` true only the remodelling screen's images follow, with false the
// bakery's own.
class ThemeController : public Component {
public:
    using ThemeType = bakery::ThemeType;
    // (preview)
    using OnThemeChangeEvent = Event<bool>;

    // Asset with the four groups, read in Awake (format: content/data/README.md).
    // Empty: the groups are filled by code before Awake.
    std::string themesAsset = "data/themes.json";

    ThemeGroup Walls;
    ThemeGroup Lights;
    ThemeGroup CounterTops;
    ThemeGroup FrontPanels;
    OnThemeChangeEvent OnThemeChange;

    static ThemeController* SharedInstance();

    bool WantsUpdate() const override { return false; }
    void Awake() override;

    // Fills the four groups from themes JSON; false (logged with `source`) when the text
    // cannot be read as a whole. A damaged group or theme is logged and left out.
    bool LoadFromText(std::string_view text, std::string_view source);

    void InitCurrentThemes();
    const Theme* GetTheme(ThemeType themeType, bool preview) const;
    // The group of a part, or none for Undefined and unknown values.
    ThemeGroup* Group(ThemeType themeType);
    const ThemeGroup* Group(ThemeType themeType) const;
    void UpdateThemes(bool preview) { OnThemeChange.Raise(preview); }
    // Optionally makes the previews current, saves all four parts and redraws the bakery.
    void Save(bool setFromPreview);
};

} // namespace bakery
