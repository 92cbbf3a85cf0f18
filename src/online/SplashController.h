#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/net/RequestHandle.h"
#include "platform/ui/Label.h"

namespace bakery {

// The first scene: the logo, then the maker's notification for this version, then
// the asset loading scene. Five touches of the logo empty the archive cache.
class SplashController : public Component {
public:
    Ref<GameObject> objNotification;
    Ref<GameObject> objClearCacheNotice;
    // The notice's line: says whether the cache really was emptied.
    Ref<Label> clearCacheText;
    Ref<Label> messageText;
    // Makes the fade-to-black overlay under the given parent.
    std::function<void(GameObject& parent)> fadeOut;
    std::string loadScene = "AssetLoadingScene";
    std::string URL_NotificationCheck;
    std::string GAME_ID_TAG = "DVT";
    int touchCount = 0;

    static constexpr const char* kCacheClearedText = "Downloaded content cleared";
    static constexpr const char* kCacheNotClearedText = "Could not clear downloaded content";

    static constexpr float kLogoSeconds = 7.0f;
    static constexpr float kFadeSeconds = 0.6f;
    static constexpr std::size_t kMaxNotificationBytes = 2048;

    void Awake() override;
    void OnDestroy() override;

    void ButtonContinue() { LoadNextScene(); }
    void ButtonLogoTouch();
    void LoadNextScene();

private:
    Task NotificationCheck();
    RequestHandle request_;
};

} // namespace bakery
