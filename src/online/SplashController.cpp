/*
 * Runs the start screen as a timed chain: Awake waits out the logo, NotificationCheck asks the
 * server, and LoadNextScene fades and changes scene. With no network service, an error or an empty
 * answer the chain goes on by itself; a notification halts it until ButtonContinue is pressed.
 * Touches on the logo are counted separately and do not affect the chain.
 */
#include "online/SplashController.h"

#include "platform/runtime/AwaitRequest.h"
#include "platform/system/AppInfo.h"
#include "platform/content/ArchiveLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/system/Log.h"
#include "platform/system/Screen.h"

#include "platform/storage/Settings.h"

namespace bakery {

void SplashController::Awake() {
    Screen::SetSleepTimeout(-1);
    if (URL_NotificationCheck.empty())
        URL_NotificationCheck = Settings::Current().serverUrl + "/scripts/universal/notifications.php";
    if (GameObject* o = objNotification.Get()) o->SetActive(false);
    if (GameObject* o = objClearCacheNotice.Get()) o->SetActive(false);
    // The check starts after the logo's 7 seconds and may itself take 7 more, so a silent server
    // delays the fade to about 14 seconds.
    Invoke(kLogoSeconds, [this] { StartCoroutine(NotificationCheck()); });
}

void SplashController::OnDestroy() { request_.Cancel(); }

Task SplashController::NotificationCheck() {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Error("Error Response: no network service in this run");
        LoadNextScene();
        co_return;
    }
    // A notification is a few sentences; a larger answer is no notification, and
    // put whole into the label it once froze the start for minutes.
    HttpRequest check = HttpRequest::FormPost(
        URL_NotificationCheck, {{"gid", GAME_ID_TAG}, {"version", AppInfo::Version()}, {"platform", "Android"}},
        kMaxNotificationBytes);
    // The news is worth no longer a wait than the logo itself.
    check.totalTimeoutSeconds = kLogoSeconds;
    // Held in a member rather than a local, so OnDestroy can cancel it while the coroutine is
    // suspended.
    request_ = http->Send(std::move(check));
    const HttpResponse response = co_await AwaitRequest{request_};
    request_ = {};
    if (response.isNetworkError || response.isHttpError) {
        Log::Info("Error Response: " + response.error);
        LoadNextScene();
    } else if (response.body.empty()) {
        Log::Info("No server notifications.");
        LoadNextScene();
    } else {
        // This path does not call LoadNextScene: the message stays up until the player continues.
        if (Label* l = messageText.Get()) l->SetText(response.body);
        if (GameObject* o = objNotification.Get()) o->SetActive(true);
    }
}

void SplashController::ButtonLogoTouch() {
    ++touchCount;
    // The count is not reset, so the fifth touch clears the cache and each later touch does so
    // again.
    if (touchCount < 5) return;
    ArchiveLoader* archives = ArchiveLoader::Current();
    // A missing loader counts as not cleared, so the player is not told of a success that did not
    // happen.
    const bool cleared = archives && archives->ClearCache();
    if (Label* l = clearCacheText.Get()) l->SetText(cleared ? kCacheClearedText : kCacheNotClearedText);
    if (GameObject* o = objClearCacheNotice.Get()) o->SetActive(true);
    if (cleared) Log::Info("*** Cache Cleared! ***");
    else Log::Error("*** Cache NOT Cleared: some downloaded content could not be removed ***");
}

void SplashController::LoadNextScene() {
    if (fadeOut) {
        // The overlay goes under the topmost ancestor, so it is not confined to this component's
        // branch.
        GameObject* root = GetGameObject();
        while (root->Parent()) root = root->Parent();
        fadeOut(*root);
    }
    // Gives the fade its 0.6 seconds; the scene changes even when no fadeOut was set.
    Invoke(kFadeSeconds, [this] {
        if (Engine* e = Engine::Current()) e->LoadScene(loadScene);
    });
}

} // namespace bakery
