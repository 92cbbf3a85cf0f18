/*
 * Shows the money in the tip jar and moves it to the player's cash when tapped. Money events and
 * finished loading lead to UpdateUI, which picks the fill picture and either shows a burst with
 * the new tip or returns to the resting sign. CollectTips reads the total label to tell a first
 * tap from a second, so clearing that label also resets the tap sequence. Two timers end a
 * display: the cancellable hide stages after a tip or first tap, and the count in Update after a
 * collecting tap.
 */
#include "bakery/TipJar.h"

#include "core/GameController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {} // namespace

// Labels and spinner are cleared before subscribing, so a burst cut short by hiding the jar does
// not reappear. The zero change passed to UpdateUI draws the resting state without announcing a
// tip.
void TipJar::OnEnable() {
    EmptyLabels();
    if (Animator* s = spinner.Get()) s->GetGameObject()->SetActive(false);
    if (GameController* game = GameController::SharedInstance()) {
        jarListener_ = game->tipJar.OnMoneyChange.Add([this](int32_t d, int32_t c) { UpdateUI(d, c); });
        loadedListener_ = game->OnFinishedLoadingData.Add([this] { FinishedLoadingData(); });
    }
    UpdateUI(0, 0);
}

// Pairs with OnEnable, which subscribes anew each time; without it a hidden jar would go on
// reacting to money changes.
void TipJar::OnDisable() {
    jarListener_.Disconnect();
    loadedListener_.Disconnect();
}

void TipJar::FinishedLoadingData() { UpdateUI(0, 0); }

// Tests run from the highest threshold down and each bound is inclusive: 4.99 gives money1, 5
// gives money2, 12.50 gives money3, and 40 or more gives money7.
const std::string& TipJar::FillPicture(float value) const {
    if (value >= TIP_THRESHOLD_6) return money7;
    if (value >= TIP_THRESHOLD_5) return money6;
    if (value >= TIP_THRESHOLD_4) return money5;
    if (value >= TIP_THRESHOLD_3) return money4;
    if (value >= TIP_THRESHOLD_2) return money3;
    if (value >= TIP_THRESHOLD_1) return money2;
    return money1;
}

void TipJar::UpdateUI(int32_t changeD, int32_t changeC) {
    const GameController* game = GameController::SharedInstance();
    if (!game) return;
    const Money& jar = game->tipJar;
    const float value = jar.getMoneyValue();
    ShowSign(false);
    Image* picture = moneyImage.Get();
    if (value <= 0) {
        EmptyLabels();
        if (picture) picture->GetGameObject()->SetActive(false);
        ShowSign(true);
        return;
    }
    if (picture) {
        picture->GetGameObject()->SetActive(true);
        picture->sprite = FillPicture(value);
    }
    // Dividing by 100.0f keeps the cents: a tip of 0 dollars 50 gives 0.5 and shows the burst,
    // where integer division would give 0. Zero and negative changes fall through to the resting
    // display.
    if (changeD + changeC / 100.0f > 0) {
        SetText(tipMoneyText, jar.getMoneyString(true));
        ShowSpinner();
        SetText(changedByText, "+" + Money(changeD, changeC).getMoneyString(true));
        if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("money");
        // While the collecting tap's own second runs, its end folds the burst away;
        // after it (the cash still on its way) the tip's burst needs its own hiding.
        if (!isCollecting) {
            StopPendingDelays();
            StartHideActions();
        }
        return;
    }
    EmptyLabels();
    ShowSign(true);
}

void TipJar::CollectTips() {
    if (CollectionRunning()) return;
    GameController* game = GameController::SharedInstance();
    if (!game) return;
    ShowSign(false);
    const Label* shown = tipMoneyText.Get();
    // An empty total label means nothing is on display, so this tap just shows the amount. The
    // text stays until the second hide stage, which gives the player two seconds for the
    // collecting tap.
    if (!shown || shown->GetText().empty()) {
        if (game->tipJar.getMoneyValue() > 0) {
            ShowSpinner();
            SetText(changedByText, COLLECT_PROMPT);
            Invoke(COINS_SOUND_DELAY, [this] {
                if (AudioSourceComponent* coins = audioCoinsInJar.Get()) coins->Play();
            });
        }
        SetText(tipMoneyText, game->tipJar.getMoneyString(true));
        StopPendingDelays();
        StartHideActions();
        return;
    }
    // Reached when the first tap displayed an empty jar's total; the hide stages already running
    // bring the sign back.
    if (game->tipJar.getMoneyValue() <= 0) {
        Log::Warning("No money in tip jar to collect!");
        return;
    }
    StopPendingDelays();
    timer = 0;
    isCollecting = true;
    crediting_ = true;
    // A copy fixes the amount at the moment of the tap, so tips arriving before the credit are not
    // part of it.
    const Money collected(game->tipJar);
    game->DisplayMoneyIncrease(collected);
    // The credit lands later, when this jar may be gone, so the callback goes through a Ref
    // instead of a bare pointer.
    Ref<TipJar> self(this);
    game->DelayGiveTips(collected, [self] {
        if (TipJar* jar = self.Get()) jar->crediting_ = false;
    });
    EmptyLabels();
    if (Animator* s = spinner.Get()) s->SetTrigger("Exit");
}

void TipJar::StopPendingDelays() { hideStage_.Cancel(); }

void TipJar::Update(float dt) {
    if (!isCollecting) return;
    timer += dt;
    if (timer < HIDE_STAGE_SECONDS) return;
    timer = 0;
    isCollecting = false;
    UpdateUI(0, 0);
    // A tip that came in meanwhile showed the burst without a hide sequence of its
    // own; the display resets here, so the burst goes with it.
    ExitSpinner();
}

void TipJar::StartHideActions() {
    // The spinner folds after one second; labels clear and the sign returns after two. The inner
    // call stores its handle in the same field, so StopPendingDelays cancels whichever stage is
    // waiting.
    hideStage_ = Invoke(HIDE_STAGE_SECONDS, [this] {
        ExitSpinner();
        hideStage_ = Invoke(HIDE_STAGE_SECONDS, [this] {
            EmptyLabels();
            ShowSign(true);
            ExitSpinner();
        });
    });
}

void TipJar::ExitSpinner() {
    Animator* s = spinner.Get();
    if (s && s->GetGameObject()->ActiveSelf()) s->SetTrigger("Exit");
}

void TipJar::ShowSpinner() {
    Animator* s = spinner.Get();
    if (!s) return;
    GameObject* o = s->GetGameObject();
    // A close asked for earlier must not fold the new display straight away, and one
    // still playing starts over from the opening.
    s->ResetTrigger("Exit");
    if (o->ActiveSelf()) s->Play("Enter");
    o->SetActive(true);
}

void TipJar::ShowSign(bool shown) {
    if (GameObject* s = sign.Get()) s->SetActive(shown);
}

void TipJar::EmptyLabels() {
    SetText(tipMoneyText, "");
    SetText(changedByText, "");
}

} // namespace bakery
