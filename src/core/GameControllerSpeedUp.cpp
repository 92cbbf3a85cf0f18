/*
 * Decides when the speed-up is offered and carries a press through to the boost.
 * RefreshSpeedUpOffer shows either the button or a sign on the TV, and TriggerSpeedUpOvens picks
 * the path by the saved count of boosts. The free pages and the finished video both end in
 * FinishedWatchingAd, which raises that count, so the free path is taken only while the count is
 * zero or less. The video's result comes back through the listener that SetUpAdvertising connects,
 * so that has to run before a video is shown.
 */
#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "kitchen/Oven.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/net/Reachability.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShowHide.h"

// The speed-up of every baking oven by a rewarded video: three explanation popups
// for the free first boost, the question and the video after it, and what the TV
// says when no video can be had.
namespace bakery {
namespace {

// The gap between the button press on one page and the opening of the next.
constexpr float NEXT_POPUP_DELAY = 0.8f;

// False also when there is no advertising service, so after a true result ConfirmWatchAd can use
// Current() without testing it again.
bool AdReady(const std::string& placementId) {
    const AdvertisingService* ads = AdvertisingService::Current();
    return ads && ads->IsReady(placementId);
}

// One page of the free boost's explanation: a single right-hand button.
void ExplanationPopup(const std::string& button, std::function<void()> next, const std::string& title,
                      const std::string& text) {
    RequestPopup({.buttonThemeR = PopupButtonTheme::Normal,
                  .textButtonR = button,
                  .actionButtonR = std::move(next),
                  .textTitle = title,
                  .mainText = text});
}

} // namespace

void GameController::SetUpAdvertising() {
    // An id already set on the controller wins over the one in the settings.
    if (gameId.empty()) gameId = Settings::Current().advertisingGameId;
    AdvertisingService* ads = AdvertisingService::Current();
    if (!ads || !ads->IsSupported()) {
        Log::Warning("Advertisement not supported.");
        return;
    }
    // Both listeners are connected before Initialize, so an error raised during it is logged too.
    adFinished_ = ads->OnFinished.Add([this](const std::string& placementId, ShowResult result) {
        HandleAdvertisementFinished(placementId, result);
    });
    adError_ = ads->OnError.Add([](const std::string& message) { Log::Error("Advertisement Error: " + message); });
    ads->Initialize(gameId);
    if (!ads->IsInitialized()) Log::Warning("Unable to Initialize Advertisement.");
}

void GameController::RefreshSpeedUpOffer() {
    if (BLOCK_ADS) {
        // Hides the free first boost as well, since it is reached through the same button.
        SetShown(objSpeedUpOvensButton, false);
        HideAdsProblemMessage();
        return;
    }
    // Offered only where it shortens something: an oven holding a ready batch, or one
    // in its last seconds, would make the player watch for nothing.
    bool baking = false;
    for (const Ref<Oven>& ref : ovens)
        if (const Oven* oven = ref.Get(); oven && oven->canBeSpedUp()) baking = true;
    // The free boost needs no video, so it is offered offline too. With a count of 0 and no
    // network the button shows; with a count of 1 and no video ready it is hidden and one of the
    // two signs takes its place.
    if (baking && (numberOfAdsWatched <= 0 || AdReady(myPlacementId))) {
        SetShown(objSpeedUpOvensButton, true);
        HideAdsProblemMessage();
        return;
    }
    SetShown(objSpeedUpOvensButton, false);
    if (!baking) {
        HideAdsProblemMessage();
        return;
    }
    const bool offline = !Reachability::IsNetworkReachable();
    SetShown(objTV_NoInternet, offline);
    SetShown(objTV_NoAds, !offline);
}

void GameController::TriggerSpeedUpOvens() {
    if (ovens.empty()) {
        Log::Warning("No ovens found?");
        return;
    }
    // FinishedWatchingAd writes the raised count to the store and not to this member, so it is
    // read again here: after the free boost the store holds 1 and the next press asks about a
    // video.
    numberOfAdsWatched = GamePrefs().GetInt(SessionKeys::AdsWatched.key, SessionKeys::AdsWatched.fallback);
    if (numberOfAdsWatched <= 0) {
        ExplanationPopup(
            "NEXT", [this] { AdWatchingPart2(); }, "1 of 3",
            "\nWatching a quick advertisement will speed up all of your actively baking ovens.\n");
        return;
    }
    // The video may have gone since the button was last refreshed.
    if (!AdReady(myPlacementId)) return;
    PopupConfirm("Watch Advertisement?", "\nWatching will speed up all\nactively baking ovens.\n\nContinue?",
                 [this] { ConfirmWatchAd(); });
}

void GameController::AdWatchingPart2() {
    Invoke(NEXT_POPUP_DELAY, [this] {
        ExplanationPopup(
            "NEXT", [this] { AdWatchingPart3(); }, "2 of 3",
            "\nWe are a small 2 person indie team and would really appreciate the support from "
            "engaging in ads.\n");
    });
}

void GameController::AdWatchingPart3() {
    Invoke(NEXT_POPUP_DELAY, [this] {
        ExplanationPopup(
            "I UNDERSTAND", [this] { FinishedWatchingAd(); }, "3 of 3",
            "\nAs a thank you, this first boost is without advertisement.\n");
    });
}

void GameController::ConfirmWatchAd() {
    // Asked once more because the question can stay open for any length of time before the player
    // agrees.
    if (!AdReady(myPlacementId)) {
        Log::Warning("Advertisement wasn't ready!");
        return;
    }
    Log::Info("Launching advertisement...");
    // Set before Show, so that a result reported during the call still clears it afterwards.
    isPaused = true;
    AdvertisingService::Current()->Show(myPlacementId);
}

// Only a finished video earns the boost. A skipped or failed one leaves the count and the ovens as
// they were, and the pause ends in all three cases.
void GameController::HandleAdvertisementFinished(const std::string&, ShowResult result) {
    switch (result) {
    case ShowResult::Finished: FinishedWatchingAd(); break;
    case ShowResult::Skipped: Log::Warning("The player skipped the video - DO NOT REWARD!"); break;
    case ShowResult::Failed: Log::Warning("The ad did not finish due to an error."); break;
    }
    isPaused = false;
}

// The count goes up by one for the whole boost, however many ovens there are. Empty oven
// references are passed over.
void GameController::FinishedWatchingAd() {
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(SessionKeys::AdsWatched.key, numberOfAdsWatched + 1);
    for (const Ref<Oven>& ref : ovens)
        if (Oven* oven = ref.Get()) oven->SpeedUpOven();
    // The reward is on disk before the player can leave the kitchen or quit.
    prefs.Flush();
}

// Counts like a watched video, so using it on a new game also uses up the free boost.
void GameController::BypassAd() { FinishedWatchingAd(); }

// Touching the TV presses the speed-up button itself, so both run the same action. While the
// button or a parent of it is hidden, the touch does nothing.
void GameController::TouchTV() {
    GameObject* button = objSpeedUpOvensButton.Get();
    if (!button || !button->ActiveInHierarchy()) return;
    if (Button* press = button->GetComponent<Button>()) press->Click();
}

void GameController::HideAdsProblemMessage() {
    SetShown(objTV_NoInternet, false);
    SetShown(objTV_NoAds, false);
}

} // namespace bakery
