/*
 * Enters the online components in a type registry, tying text names to C++ members. The entries
 * are independent of each other and only describe types; no component is created here. Account
 * types are added at the end through their own function, so one call covers both groups.
 */
#include "online/OnlineTypes.h"

#include "online/AssetManager.h"
#include "online/LoadingProgress.h"
#include "online/POPUP_RedeemCode.h"
#include "online/RedeemCode.h"
#include "online/SplashController.h"
#include "online/TimeSystem.h"
#include "online/SurveyController.h"
#include "platform/anim/Animator.h"
#include "platform/ui/InputField.h"
#include "online/account/AccountTypes.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

// Each Register call returns a builder, on which Field and Method calls are chained. The compiler
// checks the member pointers but not the strings: a renamed member stops the build here, while a
// changed string builds and no longer matches data that uses the old name.
void RegisterOnlineTypes(TypeRegistry& registry) {
    // The fadeOut callback, the notification URL, the game tag and the touch count have no entry,
    // so they are set from code or keep their defaults.
    Register<SplashController>(registry, "SplashController")
        .Field("objNotification", &SplashController::objNotification)
        .Field("objClearCacheNotice", &SplashController::objClearCacheNotice)
        .Field("clearCacheText", &SplashController::clearCacheText)
        .Field("messageText", &SplashController::messageText)
        .Field("loadScene", &SplashController::loadScene)
        .Method("ButtonContinue", &SplashController::ButtonContinue)
        .Method("ButtonLogoTouch", &SplashController::ButtonLogoTouch);
    Register<AssetManager>(registry, "AssetManager")
        .Field("versionText", &AssetManager::versionText)
        .Field("downloadingContainer", &AssetManager::downloadingContainer)
        .Field("errorContainer", &AssetManager::errorContainer)
        .Field("errorText", &AssetManager::errorText)
        .Field("loadingContainer", &AssetManager::loadingContainer)
        .Field("progressBar", &AssetManager::progressBar);
    // Covers the component's instance fields; kWaitBeforeHop is a compile-time constant and cannot
    // be set by name.
    Register<LoadingProgress>(registry, "LoadingProgress")
        .Field("sequence", &LoadingProgress::sequence)
        .Field("rolls", &LoadingProgress::rolls)
        .Field("bar", &LoadingProgress::bar)
        .Field("cookies", &LoadingProgress::cookies)
        .Field("hopController", &LoadingProgress::hopController)
        .Field("bakedSprite", &LoadingProgress::bakedSprite)
        .Field("doughSprite", &LoadingProgress::doughSprite);
    Register<TimeSystem>(registry, "TimeSystem")
        .Field("URL_SERVER_TIME", &TimeSystem::URL_SERVER_TIME)
        .Method("RequestServerTime", &TimeSystem::RequestServerTime);
    // LoadingProgress.h only forward-declares LoadScene, so its full definition has to come from
    // another include above.
    Register<LoadScene>(registry, "LoadScene").Method("retryButton", &LoadScene::retryButton);
    Register<RedeemCode>(registry, "RedeemCode").Field("URL_PROCESS_CODE", &RedeemCode::URL_PROCESS_CODE);
    // submitted_ stays out because it is running state, which OnEnable resets each time the popup
    // opens.
    Register<POPUP_RedeemCode>(registry, "POPUP_RedeemCode")
        .Field("codeInput", &POPUP_RedeemCode::codeInput)
        .Field("fadeAnimator", &POPUP_RedeemCode::fadeAnimator)
        .Field("popupAnimator", &POPUP_RedeemCode::popupAnimator)
        .Method("ButtonSubmitRedeemCode", &POPUP_RedeemCode::ButtonSubmitRedeemCode)
        .Method("ButtonClosePopup", &POPUP_RedeemCode::ButtonClosePopup);
    Register<SurveyController>(registry, "SurveyController")
        .Field("supportedPlatform", &SurveyController::supportedPlatform)
        .Method("Yes", &SurveyController::Yes)
        .Method("No", &SurveyController::No)
        .Method("Later", &SurveyController::Later)
        .Method("OpenRatingURL", &SurveyController::OpenRatingURL)
        .Method("OpenFeedbackURL", &SurveyController::OpenFeedbackURL);
    RegisterAccountTypes(registry);
}

} // namespace bakery
