/*
 * Shows or hides guide markers according to the steps saved in the preferences. TriggerComplete
 * saves a step and then has the markers found by their tag in the active scene run Init again,
 * which decides afresh whether each one shows. A marker that shows may also start a timer, which
 * Update counts up to delayTime before raising delayEvent once.
 */
#include "bakery/GuideIndicator.h"

#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

namespace bakery {

bool GuideIndicator::Step::Complete() const { return GamePrefs().GetInt(key_, 0) == 1; }

bool GuideIndicator::isComplete(const std::string& hash) { return Step(hash).Complete(); }

void GuideIndicator::SetComplete(const std::string& hash, bool unlock) {
    GamePrefs().SetInt(GuideKey(hash), unlock ? 1 : 0);
}

void GuideIndicator::UpdateAllIndicators() {
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    if (!scene) return;
    for (GameObject* marker : scene->FindWithTag(TAG, true))
        for (const auto& c : marker->Components())
            if (auto* guide = dynamic_cast<GuideIndicator*>(c.get())) guide->Init();
}

void GuideIndicator::Awake() {
    GetGameObject()->tag = TAG;
    if (hashName.empty()) Log::Warning(GetGameObject()->name + " doesn't have a hash name set!");
}

// Hides the content first, so each early return leaves it hidden. A rerun also restarts a delay
// that was already counting.
void GuideIndicator::Init() {
    timer = 0;
    activeTimer = false;
    GameObject* shown = content.Get();
    if (shown) shown->SetActive(false);
    if (!active) return;
    if (!requiredHash.empty() && !isComplete(requiredHash)) return;
    const GameController* game = GameController::SharedInstance();
    const int32_t level = game ? game->playerLevel.level : 1;
    if (level < requiredLevel) return;
    if (isComplete(hashName)) return;
    if (shown) shown->SetActive(true);
    // Listeners with no delay are armed too, and are raised at the next Update.
    if (delayEvent.HasListeners() || delayTime > 0) activeTimer = true;
}

void GuideIndicator::Update(float dt) {
    if (!activeTimer) return;
    timer += dt;
    if (delayTime > timer) return;
    timer = 0;
    // Cleared before raising, so that a listener which leads back to Init can arm the timer again.
    activeTimer = false;
    delayEvent.Raise();
}

void GuideIndicator::TriggerComplete(const std::string& hash) {
    // A step already complete skips the refresh, which would restart the delays of other markers.
    if (isComplete(hash)) return;
    SetComplete(hash, true);
    UpdateAllIndicators();
}

void GuideIndicator::TriggerCompleteIf(const std::string& ifhash) {
    if (isComplete(ifhash)) TriggerComplete(hashName);
}

} // namespace bakery
