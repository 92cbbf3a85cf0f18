/*
 * Runs the settings screen. Slider moves reach the mixer at once through SoundManager, while the
 * store is written only after SAVE_DELAY without a further move, or when the screen is disabled.
 * Start puts the saved values on the widgets, OnEnable and OnDisable hold the slider connections,
 * and Update drives both the save countdown and the limit on click sounds. A quality choice is
 * stored at once and may ask to quit; a reset goes through a popup to ConfirmResetGame, which
 * wipes the data and reloads the scene.
 */
#include "ui/Accessibility.h"
#include "ui/Settings.h"

#include <string>

#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/AppInfo.h"
#include "platform/system/Application.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/SoundManager.h"

namespace bakery::ui {
namespace {

SoundManager* Sounds() { return SoundManager::SharedInstance(); }

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = image.Get()) i->sprite = sprite;
}

float SliderValue(const Ref<Slider>& slider, float fallback) {
    const Slider* s = slider.Get();
    return s ? s->GetValue() : fallback;
}

} // namespace

void Settings::Start() {
    const PreferenceStore& prefs = GamePrefs();
    // The sliders are set without notifying, as a connected handler would take this for a move,
    // start the save countdown and play the click.
    if (Slider* music = musicVolSlider.Get())
        music->SetValueWithoutNotify(prefs.GetFloat(SoundManager::MUSIC_VOLUME_KEY, SoundManager::DEFAULT_VOLUME));
    if (Slider* sfx = sfxVolSlider.Get())
        sfx->SetValueWithoutNotify(prefs.GetFloat(SoundManager::SFX_VOLUME_KEY, SoundManager::DEFAULT_VOLUME));
    if (Label* name = productName.Get()) name->SetText(AppInfo::ProductName());
    if (Label* version = versionText.Get()) version->SetText("Version " + AppInfo::Version());
    // The default 0 matches none of the three buttons (1, 2 and 4), so all show as inactive until
    // a level has been chosen.
    currentGraphicsQualityLevel = prefs.GetInt(GRAPHIC_QUALITY_KEY, 0);
    MarkQualityButtons(currentGraphicsQualityLevel);
    ShowReadingAids();
}

void Settings::StepReadingAid(bool uiScale, int direction) {
    if (uiScale) Accessibility::StepUiScale(direction);
    else Accessibility::StepTextSize(direction);
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("button");
    ShowReadingAids();
}

// Reads the percentages back from Accessibility instead of working them out from the step, so the
// labels show what is really set.
void Settings::ShowReadingAids() {
    if (Label* l = uiScaleText.Get()) l->SetText(Accessibility::UiScaleText(Accessibility::UiScalePercent()));
    if (Label* l = textSizeText.Get()) l->SetText(Accessibility::TextSizeText(Accessibility::TextSizePercent()));
}

void Settings::OnEnable() {
    // The handlers capture this, so their connections are kept in members for OnDisable to cut.
    if (Slider* music = musicVolSlider.Get())
        musicMoved_ = music->onValueChanged.Add([this](float v) { UpdateMusicVolume(v); });
    if (Slider* sfx = sfxVolSlider.Get())
        sfxMoved_ = sfx->onValueChanged.Add([this](float v) { UpdateSoundEffectsVolume(v); });
}

void Settings::OnDisable() {
    musicMoved_.Disconnect();
    sfxMoved_.Disconnect();
    // A hidden screen is not stepped: a move just before closing would never be saved.
    if (pendingSave) SaveVolumes();
}

void Settings::Update(float dt) {
    // Limits the click sound: with updates of 0.04 s, the third one after a click (0.12 s) allows
    // the next.
    if (!isReady) {
        refreshDelay += dt;
        if (refreshDelay >= CLICK_INTERVAL) {
            refreshDelay = 0;
            isReady = true;
        }
    }
    if (pendingSave) {
        saveTimer += dt;
        if (saveTimer >= SAVE_DELAY) SaveVolumes();
    }
}

void Settings::UpdateMusicVolume(float vol) {
    if (SoundManager* sounds = Sounds()) sounds->SetVolume(SoundManager::MUSIC_VOLUME_PARAM, vol);
    RestartSaveCountdown();
}

void Settings::UpdateSoundEffectsVolume(float vol) {
    if (SoundManager* sounds = Sounds()) sounds->SetVolume(SoundManager::SFX_VOLUME_PARAM, vol);
    // Comes before the early return, so a move too soon for another click is still saved. The
    // volume is set first too, which lets the click be heard at the new level.
    RestartSaveCountdown();
    if (!isReady) return;
    isReady = false;
    if (SoundManager* sounds = Sounds()) sounds->PlaySound("button");
}

// Each move starts the wait again: moves at 0 s and 0.8 s give a single save at about 1.8 s.
void Settings::RestartSaveCountdown() {
    saveTimer = 0;
    pendingSave = true;
}

// Writes both volumes whichever slider moved, reading the positions at this moment. A slider that
// is not there is stored as 1.
void Settings::SaveVolumes() {
    pendingSave = false;
    PreferenceStore& prefs = GamePrefs();
    prefs.SetFloat(SoundManager::MUSIC_VOLUME_KEY, SliderValue(musicVolSlider, 1));
    prefs.SetFloat(SoundManager::SFX_VOLUME_KEY, SliderValue(sfxVolSlider, 1));
    Log::Info("Audio Settings Saved.");
}

void Settings::MarkQualityButtons(int32_t level) {
    SetSprite(btnGraphicQualityLow, level == 1 ? graphicQualityActive : graphicQualityInactive);
    SetSprite(btnGraphicQualityMedium, level == 2 ? graphicQualityActive : graphicQualityInactive);
    SetSprite(btnGraphicQualityHigh, level == 4 ? graphicQualityActive : graphicQualityInactive);
}

void Settings::SetGraphicQuality(int32_t level) {
    Log::Info("Saving graphic quality level of x" + std::to_string(level));
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(GRAPHIC_QUALITY_KEY, level);
    // Flushed before the popup opens, since its EXIT button ends the application.
    prefs.Flush();
    MarkQualityButtons(level);
    // Compares with the level read in Start, which is not updated here. Having started at 2,
    // choosing 4 asks for a restart, and going back to 2 is stored without asking.
    if (level == currentGraphicsQualityLevel) return;
    RequestPopup({PopupButtonTheme::Normal, PopupButtonTheme::Red, "CANCEL", "EXIT", nullptr,
                  [] { Application::Quit(); }, "Close Application?",
                  "You need to restart in order to apply a graphic quality change.\n\nDo you want to exit now?\n", ""});
}

void Settings::ButtonResetGame() {
    RequestPopup({PopupButtonTheme::Normal, PopupButtonTheme::Red, "CANCEL", "DELETE", nullptr,
                  [this] { ConfirmResetGame(); }, "Reset Game Progress?",
                  "WARNING!\nThis will permanently delete all game data so that you can begin fresh.\n\nAre you sure?",
                  ""});
}

void Settings::ConfirmResetGame() {
    Log::Info("** CLEARING ALL DATA **");
    // The account keeps its key in the save too; it signs out before the wipe.
    WipeSavedGame();
    // Otherwise OnDisable could write the old slider positions after the wipe.
    pendingSave = false;
    // A static flag outlives the scene, so loading a new one would not clear it.
    GameController::isPaused = false;
    // Until the fresh scene wakes, whatever the old one still writes goes nowhere.
    DiscardSessionWrites();
    Engine* engine = Engine::Current();
    if (!engine || !engine->LoadScene("Main")) {
        Log::Error("Settings: the scene \"Main\" cannot be opened again after the reset");
        // No scene change is coming to end the discarding, so it ends here and later writes count
        // again.
        EndDiscardedSession();
        return;
    }
    engine->AtNextSceneChange([] { EndDiscardedSession(); });
}

void Settings::ButtonWebsite() { OpenPage(GAME_PAGE_PATH); }

void Settings::ButtonFeedback() { OpenPage(CONTACT_PAGE_PATH); }

void Settings::OpenPage(const char* path) {
    // Unqualified, Settings would mean this component. The path brings its own leading slash.
    const std::string url = bakery::Settings::Current().Website() + path;
    Log::Info("Opening " + url);
    Browser::Open(url);
}

} // namespace bakery::ui
