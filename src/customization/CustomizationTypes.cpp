/*
 * Publishes the theme controller, the theme setter and the remodelling screen to the type
 * registry, pairing the names that scene files use with C++ member pointers. The compiler checks
 * the pointers but not the strings, so when a member is renamed its string has to stay as it is
 * for existing files to load.
 */
#include "customization/CustomizationTypes.h"

#include "customization/BakeryManagement.h"
#include "customization/ThemeController.h"
#include "customization/ThemeSetter.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Label.h"

namespace bakery {

void RegisterCustomizationTypes(TypeRegistry& registry) {
    // The four groups are not fields here: they come from the asset that themesAsset names, read
    // in Awake.
    Register<ThemeController>(registry, "ThemeController").Field("themesAsset", &ThemeController::themesAsset);

    Register<ThemeSetter>(registry, "ThemeSetter")
        .Field("themeType", &ThemeSetter::themeType)
        .Field("spriteIndex", &ThemeSetter::spriteIndex)
        .Field("preview", &ThemeSetter::preview)
        .Method("UpdateTheme", &ThemeSetter::UpdateTheme);

    // The ButtonNext_ methods take a bool, so whatever calls them by name has to supply the
    // direction.
    Register<BakeryManagement>(registry, "BakeryManagement")
        .Field("wallCountText", &BakeryManagement::wallCountText)
        .Field("lightCountText", &BakeryManagement::lightCountText)
        .Field("counterTopCountText", &BakeryManagement::counterTopCountText)
        .Field("frontPanelCountText", &BakeryManagement::frontPanelCountText)
        .Field("totalCostText", &BakeryManagement::totalCostText)
        .Field("exitEvent", &BakeryManagement::exitEvent)
        .Method("ButtonNext_Wall", &BakeryManagement::ButtonNext_Wall)
        .Method("ButtonNext_Light", &BakeryManagement::ButtonNext_Light)
        .Method("ButtonNext_CounterTop", &BakeryManagement::ButtonNext_CounterTop)
        .Method("ButtonNext_FrontPanel", &BakeryManagement::ButtonNext_FrontPanel)
        .Method("ButtonReset", &BakeryManagement::ButtonReset)
        .Method("ButtonSave", &BakeryManagement::ButtonSave)
        .Method("ApplySave", &BakeryManagement::ApplySave)
        .Method("Exit", &BakeryManagement::Exit);
}

} // namespace bakery
