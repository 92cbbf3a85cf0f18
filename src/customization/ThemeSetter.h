#pragma once
#include <cstdint>

#include "customization/ThemeType.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

struct Theme;

// Sits on one decorated image and shows its part's picture: of the current theme on
// the bakery floor, of the previewed one on the remodelling screen (`preview`).
class ThemeSetter : public Component {
public:
    ThemeType themeType = ThemeType::Undefined;
    int32_t spriteIndex = 0;
    bool preview = false;

    bool WantsUpdate() const override { return false; }
    // Draws at once and (re)joins the controller's change event. Hiding keeps the
    // listener, so a hidden image is already right when it comes back.
    void OnEnable() override;

    void UpdateTheme();
    void LoadTheme(const Theme& theme);
    void OnThemeChanged(bool p);

private:
    ScopedConnection themeChanged_;
};

} // namespace bakery
