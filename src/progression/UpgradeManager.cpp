/*
 * Keeps the sorted upgrade list and the index of the chosen one, and draws the chosen card with
 * its neighbours from them. Gathering rebuilds the list and resets the index, whereas the arrows
 * only move the index; UpdateUI then brings it into range and fills the cards. After a purchase,
 * Refresh gathers again and returns to the upgrade just bought.
 */
#include "progression/UpgradeManager.h"

#include <algorithm>

#include "bakery/GuideIndicator.h"
#include "catalog/Catalog.h"
#include "catalog/Upgrade.h"
#include "core/GameController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SharedInstance.h"
#include "progression/UpgradeBar.h"
#include "ui/SoundManager.h"

namespace bakery {
namespace {

SharedInstance<UpgradeManager>& Shared() {
    static SharedInstance<UpgradeManager> shared;
    return shared;
}

int32_t PlayerLevel() {
    const GameController* game = GameController::SharedInstance();
    return game ? game->playerLevel.level : 1;
}

void PlayButton() {
    if (SoundManager* sounds = SoundManager::SharedInstance()) sounds->PlaySound("button");
}

// A null upgrade hides the card and its arrow together. The arrow is set first, so it follows even
// when no card is assigned.
void ShowCard(const Ref<UpgradeBar>& card, const Ref<GameObject>& arrow, const Upgrade* upgrade) {
    if (GameObject* a = arrow.Get()) a->SetActive(upgrade != nullptr);
    UpgradeBar* bar = card.Get();
    if (!bar) return;
    bar->GetGameObject()->SetActive(upgrade != nullptr);
    if (upgrade) bar->Init(upgrade);
}

} // namespace

UpgradeManager* UpgradeManager::SharedInstance() { return Shared().Get(); }

void UpgradeManager::OnEnable() {
    GuideIndicator* guide = guideFirstUpgrade.Get();
    // Completes the guide step for a player already at level 5 or above; the isComplete test keeps
    // it from being triggered again at each opening.
    if (guide && PlayerLevel() > GUIDE_LEVEL && !GuideIndicator::isComplete(guide->hashName)) guide->TriggerComplete();
    Init();
}

void UpgradeManager::Init() {
    GatherListOfUpgrades();
    UpdateUI();
}

void UpgradeManager::GatherListOfUpgrades() {
    std::vector<const Upgrade*> bought, available, locked;
    const int32_t level = PlayerLevel();
    if (const Catalog* catalog = Catalog::SharedInstance()) {
        for (const auto& u : catalog->_upgrades) {
            if (u->isUnlocked()) bought.push_back(u.get());
            else if (level < u->minLevel) locked.push_back(u.get());
            else available.push_back(u.get());
        }
    }
    // Sorting is by minLevel alone, and std::sort promises no order between upgrades of the same
    // level.
    const auto byLevel = [](const Upgrade* a, const Upgrade* b) { return a->minLevel < b->minLevel; };
    for (auto* list : {&bought, &available, &locked}) std::sort(list->begin(), list->end(), byLevel);
    numberOfAvailableUpgrades = int32_t(available.size());
    upgradeList = bought;
    upgradeList.insert(upgradeList.end(), available.begin(), available.end());
    upgradeList.insert(upgradeList.end(), locked.begin(), locked.end());
    // Points at the first upgrade not yet bought. With 3 bought, 2 available and 4 locked this is
    // index 3, the first available one; with all 9 bought it is 9, one past the end, which
    // UpdateUI pulls back to 8.
    upgradeListIndex = int32_t(bought.size());
}

void UpgradeManager::UpdateUI() {
    const int32_t size = int32_t(upgradeList.size());
    if (upgradeListIndex >= size) upgradeListIndex = size - 1;
    if (size == 0) {
        ShowCard(upgradeBarLeft, objLeftArrow, nullptr);
        ShowCard(upgradeBarRight, objRightArrow, nullptr);
        if (UpgradeBar* bar = upgradeBarSelected.Get()) bar->GetGameObject()->SetActive(false);
        return;
    }
    // The index can be -1 after an empty list, since the limit above is then size - 1; it must be
    // lifted before it is used to read the list.
    if (upgradeListIndex < 0) upgradeListIndex = 0;
    ShowCard(upgradeBarLeft, objLeftArrow, upgradeListIndex > 0 ? upgradeList[upgradeListIndex - 1] : nullptr);
    if (UpgradeBar* bar = upgradeBarSelected.Get()) {
        bar->GetGameObject()->SetActive(true);
        bar->Init(upgradeList[upgradeListIndex]);
    }
    ShowCard(upgradeBarRight, objRightArrow, upgradeListIndex + 1 < size ? upgradeList[upgradeListIndex + 1] : nullptr);
}

void UpgradeManager::NextUpgrade() {
    PlayButton();
    upgradeListIndex = std::min(upgradeListIndex + 1, int32_t(upgradeList.size()) - 1);
    UpdateUI();
}

void UpgradeManager::PrevUpgrade() {
    PlayButton();
    upgradeListIndex = std::max(upgradeListIndex - 1, 0);
    UpdateUI();
}

// The search has to follow the gathering, which resets the index. If no hash matches, the choice
// stays on the first upgrade not yet bought.
void UpgradeManager::Refresh(const std::string& hash) {
    GatherListOfUpgrades();
    if (!hash.empty())
        for (size_t i = 0; i < upgradeList.size(); ++i)
            if (upgradeList[i]->hashName == hash) upgradeListIndex = int32_t(i);
    UpdateUI();
}

int32_t UpgradeManager::getNumberOfAvailableUpgrades() {
    const int32_t level = PlayerLevel();
    // A purchase changes the count without changing the level; Refresh covers that case by
    // gathering again itself.
    if (!upgradeList.empty() && lastLevel == level) return numberOfAvailableUpgrades;
    lastLevel = level;
    GatherListOfUpgrades();
    return numberOfAvailableUpgrades;
}

} // namespace bakery
