#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {
class Image;
class Label;
class Slider;
} // namespace bakery

// The installation's settings are bakery::Settings; the player's screen of the same
// name lives one namespace down.
namespace bakery::ui {

// The settings screen: the music and sound-effect sliders (live on the mixer, saved
// one second after the last move), the texture quality with its restart prompt, the
// reset of all game data, and the maker's two web pages.
class Settings : public Component {
public:
    static constexpr float SAVE_DELAY = 1.0f;
    static constexpr float CLICK_INTERVAL = 0.1f;
    static constexpr const char* GRAPHIC_QUALITY_KEY = "GraphicQuality";
    static constexpr const char* GAME_PAGE_PATH = "/games/dovetide";
    static constexpr const char* CONTACT_PAGE_PATH = "/contact";

    Ref<Slider> musicVolSlider;
    Ref<Slider> sfxVolSlider;
    Ref<Label> productName;
    Ref<Label> versionText;
    std::string graphicQualityActive;
    std::string graphicQualityInactive;
    Ref<Image> btnGraphicQualityLow;
    Ref<Image> btnGraphicQualityMedium;
    Ref<Image> btnGraphicQualityHigh;
    // The reading aids: what the UI scale and the text size are set to.
    Ref<Label> uiScaleText;
    Ref<Label> textSizeText;

    bool isReady = true;
    float refreshDelay = 0;
    bool pendingSave = false;
    float saveTimer = 0;
    int32_t currentGraphicsQualityLevel = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void UpdateMusicVolume(float vol);
    void UpdateSoundEffectsVolume(float vol);
    void ButtonGraphicQualityLow() { SetGraphicQuality(1); }
    void ButtonGraphicQualityMedium() { SetGraphicQuality(2); }
    void ButtonGraphicQualityHigh() { SetGraphicQuality(4); }
    void SetGraphicQuality(int32_t level);
    void ButtonResetGame();
    void ButtonWebsite();
    void ButtonFeedback();
    void ButtonUiScaleDown() { StepReadingAid(true, -1); }
    void ButtonUiScaleUp() { StepReadingAid(true, 1); }
    void ButtonTextSizeDown() { StepReadingAid(false, -1); }
    void ButtonTextSizeUp() { StepReadingAid(false, 1); }

    // The reset itself, once the player has said DELETE.
    void ConfirmResetGame();

private:
    void MarkQualityButtons(int32_t level);
    void StepReadingAid(bool uiScale, int direction);
    void ShowReadingAids();
    void RestartSaveCountdown();
    void SaveVolumes();
    void OpenPage(const char* path);
    ScopedConnection musicMoved_;
    ScopedConnection sfxMoved_;
};

} // namespace bakery::ui
