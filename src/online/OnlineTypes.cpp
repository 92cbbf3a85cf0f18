#include "online/OnlineTypes.h"

#include "online/AssetManager.h"
#include "online/SplashController.h"
#include "online/TimeSystem.h"
#include "platform/data/TypeBuilder.h"

namespace bakery {

void RegisterOnlineTypes(TypeRegistry& registry) {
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
        .Field("loadingContainer", &AssetManager::loadingContainer)
        .Field("progressBar", &AssetManager::progressBar);
    Register<TimeSystem>(registry, "TimeSystem")
        .Field("URL_SERVER_TIME", &TimeSystem::URL_SERVER_TIME)
        .Method("RequestServerTime", &TimeSystem::RequestServerTime);
    Register<LoadScene>(registry, "LoadScene").Method("retryButton", &LoadScene::retryButton);
}

} // namespace bakery
