/*
 * Puts the picture that its part's theme holds for this image onto the image, once on enabling and
 * again on each change event whose preview flag matches its own.
 */
#include "customization/ThemeSetter.h"

#include "customization/ThemeController.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"

namespace bakery {

void ThemeSetter::OnEnable() {
    UpdateTheme();
    ThemeController* controller = ThemeController::SharedInstance();
    // Replacing the connection drops the old listener first: never registered twice.
    themeChanged_.Disconnect();
    // Without a controller the setter stays unconnected until it is enabled again.
    if (controller) themeChanged_ = controller->OnThemeChange.Add([this](bool p) { OnThemeChanged(p); });
}

void ThemeSetter::UpdateTheme() {
    ThemeController* controller = ThemeController::SharedInstance();
    if (!controller) return;
    if (const Theme* theme = controller->GetTheme(themeType, preview)) LoadTheme(*theme);
}

void ThemeSetter::LoadTheme(const Theme& theme) {
    const std::string* sprite = theme.GetSprite(spriteIndex);
    // A theme without pictures leaves the image showing what it had.
    if (!sprite) {
        Log::Warning(GetGameObject()->name + ": Sprite is NULL");
        return;
    }
    if (Image* image = GetGameObject()->GetComponent<Image>()) image->sprite = *sprite;
}

void ThemeSetter::OnThemeChanged(bool p) {
    // ThemeController::Save raises false, so images with `preview` set ignore it.
    if (p == preview) UpdateTheme();
}

} // namespace bakery
