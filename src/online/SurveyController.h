#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

// Asks once, a while after level 21 and only while online, whether the player enjoys
// the game, then offers the store's rating page or the support page.
class SurveyController : public Component {
public:
    static constexpr std::string_view DATA_TAG = "SurveyStatus";
    static constexpr int32_t TRIGGER_LEVEL = 21;
    static constexpr float TRIGGER_DELAY = 60.0f;
    static constexpr float RESTART_DELAY = 120.0f;

    std::string URL_FEEDBACK;
    std::string AndroidRatingURI;
    std::string url;
    bool supportedPlatform = true;
    bool triggered = false;
    float delay = 0;

    static SurveyController* SharedInstance();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { levelListener_.Disconnect(); }
    void Update(float dt) override;

    bool EnableTrigger(float delaySeconds);
    void ResetTrigger();
    void DisplayPopup1();
    void Yes();
    void No();
    void Later();
    void OpenRatingURL();
    void OpenFeedbackURL();

private:
    ScopedConnection levelListener_;
};

} // namespace bakery
