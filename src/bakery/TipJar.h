#pragma once
#include <cstdint>
#include <string>

#include "core/Money.h"
#include "platform/runtime/DelayedAction.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class AudioSourceComponent;
class GameObject;
class Image;
class Label;

// The jar on the counter that the customers' tips collect in (the game controller's
// `tipJar`). A new tip shows the jar's total and the tip for two seconds; a first tap
// shows the total with "Collect?", a second tap while it is up moves the whole amount
// into the cash with the usual floating display.
//
// The amount collected leaves the jar in the same step that credits it to the cash,
// 1.3 seconds after the tap, and both are saved at once: quitting before then keeps
// the tips in the jar, and hiding the jar in between changes nothing. Taps stay
// ignored until that credit has landed, and a tip that arrives meanwhile stays in the
// jar for the next collection.
class TipJar : public Component {
public:
    static constexpr float TIP_THRESHOLD_1 = 5;
    static constexpr float TIP_THRESHOLD_2 = 10;
    static constexpr float TIP_THRESHOLD_3 = 15;
    static constexpr float TIP_THRESHOLD_4 = 20;
    static constexpr float TIP_THRESHOLD_5 = 30;
    static constexpr float TIP_THRESHOLD_6 = 40;
    // Each hide stage waits this long; the collection display lasts one stage.
    static constexpr float HIDE_STAGE_SECONDS = 1;
    static constexpr float COINS_SOUND_DELAY = 0.4f;
    static constexpr const char* COLLECT_PROMPT = "Collect?";

    Ref<Label> tipMoneyText;
    Ref<Label> changedByText;
    Ref<Animator> spinner;
    Ref<GameObject> sign;
    Ref<Image> moneyImage;
    // The fill pictures, least to most.
    std::string money1, money2, money3, money4, money5, money6, money7;
    Ref<AudioSourceComponent> audioCoinsInJar;

    bool isCollecting = false;
    float timer = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void FinishedLoadingData();
    void UpdateUI(int32_t changeD, int32_t changeC);
    void CollectTips();
    void StopPendingDelays();

    // The fill picture for a jar holding `value` dollars.
    const std::string& FillPicture(float value) const;
    // True from the collecting tap until the cash has been credited.
    bool CollectionRunning() const { return isCollecting || crediting_; }

private:
    void StartHideActions();
    void ExitSpinner();
    void ShowSpinner();
    void ShowSign(bool shown);
    void EmptyLabels();
    DelayedAction hideStage_;
    ScopedConnection jarListener_;
    ScopedConnection loadedListener_;
    bool crediting_ = false;
};

} // namespace bakery
