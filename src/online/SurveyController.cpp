/*
 * Runs the survey from a saved status: 0 is not armed, 1 is armed and waiting, 2 is asked.
 * Reaching the trigger level, or starting with a saved 1, begins a countdown in Update, and a
 * connection test at its end decides whether the first popup opens. The answer leads to a second
 * popup, which can open a page or put the status back to 1. The status outlasts the run, while the
 * countdown itself lives only in the component.
 */
#include "online/SurveyController.h"

#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "online/InternetConnectivity.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SharedInstance.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

SharedInstance<SurveyController>& Shared() {
    static SharedInstance<SurveyController> shared;
    return shared;
}

// A missing key reads as 0, which is why ResetTrigger can return to the unarmed state by deleting
// it.
int32_t SurveyStatus() { return GamePrefs().GetInt(SurveyController::DATA_TAG, 0); }
void SetStatus(int32_t value) { GamePrefs().SetInt(SurveyController::DATA_TAG, value); }

bool PopupShown() { return IsPopupShowing(); }

void Show(PopupButtonTheme l, PopupButtonTheme r, const char* textL, const char* textR, std::function<void()> actionL,
          std::function<void()> actionR, const char* title, const char* text) {
    RequestPopup({l, r, textL, textR, std::move(actionL), std::move(actionR), title, text, ""});
}

} // namespace

SurveyController* SurveyController::SharedInstance() { return Shared().Get(); }

void SurveyController::Awake() {
    // Only empty fields are filled, so an address set beforehand wins over the settings.
    if (URL_FEEDBACK.empty()) URL_FEEDBACK = Settings::Current().SupportPage();
    if (AndroidRatingURI.empty()) AndroidRatingURI = Settings::Current().ratingUrl;
}

void SurveyController::Start() {
    url = AndroidRatingURI;
    // Puts the app's identifier in place of the first "{0}": "id={0}" with identifier "a.b"
    // becomes "id=a.b". The 3 is the placeholder's length; an address without it is used
    // unchanged.
    if (const size_t at = url.find("{0}"); at != std::string::npos) url.replace(at, 3, AppInfo::Identifier());
    // Armed in an earlier run but not yet asked. The time that was left is not saved, so the wait
    // starts over with RESTART_DELAY.
    if (SurveyStatus() == 1) {
        delay = RESTART_DELAY;
        triggered = true;
        Log::Info("Triggering survey in " + std::to_string(static_cast<int>(RESTART_DELAY)) + " seconds...");
    }
}

void SurveyController::OnEnable() {
    // The level display's announcement of level 21 arms the countdown.
    if (GameController* game = GameController::SharedInstance())
        levelListener_ = game->playerLevel.OnLevelChange.Add([] {
            GameController* g = GameController::SharedInstance();
            SurveyController* survey = SharedInstance();
            if (g && survey && g->playerLevel.level == TRIGGER_LEVEL) survey->EnableTrigger(TRIGGER_DELAY);
        });
}

bool SurveyController::EnableTrigger(float delaySeconds) {
    if (!supportedPlatform) {
        Log::Warning("Survey system unsupported on this platform.");
        return false;
    }
    // Status 2 is refused, so a player who has been asked is not armed again. Arming at status 1
    // is allowed and restarts the countdown with the new delay.
    if (SurveyStatus() != 0 && SurveyStatus() != 1) return false;
    SetStatus(1);
    triggered = true;
    delay = delaySeconds;
    return true;
}

void SurveyController::ResetTrigger() {
    Log::Info("Survey trigger reset!");
    GamePrefs().DeleteKey(DATA_TAG);
}

void SurveyController::Update(float dt) {
    // An open popup freezes the countdown: a 60 second delay with a popup up for 10 of them runs
    // out after 70.
    if (!triggered || !supportedPlatform || PopupShown()) return;
    delay -= dt;
    if (delay > 0) return;
    // Cleared before the test starts; otherwise each following frame would start another test
    // while the first is waiting. When offline the status stays 1, so the next Start arms the
    // countdown again.
    triggered = false;
    StartCoroutine(InternetConnectivity::TestConnection(
        [this](bool online) {
            if (online) DisplayPopup1();
            else Log::Info("No internet connection!");
        },
        Settings::Current().serverUrl + "/scripts/universal/gettime.php"));
}

void SurveyController::DisplayPopup1() {
    // Saved before the player answers, so quitting with the popup open still counts as asked.
    SetStatus(2);
    Show(
        PopupButtonTheme::Red, PopupButtonTheme::Green, "NO", "YES", [this] { No(); }, [this] { Yes(); }, "",
        "\n\nAre you enjoying this game?\n\n");
}

void SurveyController::Yes() {
    // The follow-up is requested 0.8 seconds later, not from inside the first popup's button
    // handler.
    Invoke(0.8f, [this] {
        Show(
            PopupButtonTheme::Normal, PopupButtonTheme::Green, "LATER", "SURE", [this] { Later(); },
            [this] { OpenRatingURL(); }, "          We're happy you're happy!          ",
            "Would you mind giving us a 5-Star review?\n\nIt would really really help us out,\nthank you very much!");
    });
}

void SurveyController::No() {
    Invoke(0.8f, [this] {
        // The left button has no action here, so declining leaves the status at 2.
        Show(
            PopupButtonTheme::Red, PopupButtonTheme::Green, "NO", "YES", {}, [this] { OpenFeedbackURL(); },
            "          We're sorry to hear that!          ",
            "\nDo you have a moment to tell us what would make it better?\n");
    });
}

// Restores the saved status but does not set triggered, so the countdown comes back with the next
// Start or another EnableTrigger.
void SurveyController::Later() { SetStatus(1); }

void SurveyController::OpenRatingURL() {
    if (url.empty()) {
        Log::Warning("Unable to open URL, invalid OS");
        return;
    }
    Browser::Open(url);
}

void SurveyController::OpenFeedbackURL() { Browser::Open(URL_FEEDBACK); }

} // namespace bakery
