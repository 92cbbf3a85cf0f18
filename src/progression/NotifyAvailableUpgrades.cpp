/*
 * Polls the upgrade manager on a frame timer and shows or hides a count badge. OnEnable and a
 * level change only move the timer forward, so the counting itself happens in Update.
 */
#include "progression/NotifyAvailableUpgrades.h"

#include "core/GameController.h"
#include "core/TextFormat.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "progression/UpgradeManager.h"

namespace bakery {

void NotifyAvailableUpgrades::Awake() {
    if (GameObject* o = objNotify.Get()) o->SetActive(false);
}

void NotifyAvailableUpgrades::OnEnable() {
    timer = SOON;
    if (GameController* game = GameController::SharedInstance())
        levelChanged_ = game->playerLevel.OnLevelChange.Add([this] { SpeedUpTimer(); });
}

void NotifyAvailableUpgrades::OnDisable() { levelChanged_.Disconnect(); }

void NotifyAvailableUpgrades::Update(float dt) {
    timer += dt;
    // Starting from 4.95, frames of 0.016 s give 4.998 after three and wait; the fourth reaches
    // 5.014 and refreshes.
    if (timer <= REFRESH_EVERY) return;
    timer = 0;
    UpgradeManager* manager = UpgradeManager::SharedInstance();
    if (!manager) return;
    const int32_t n = manager->getNumberOfAvailableUpgrades();
    if (GameObject* o = objNotify.Get()) o->SetActive(n > 0);
    if (n > 0)
        if (Label* l = notifyText.Get()) l->SetText(FormatN0(n));
}

} // namespace bakery
