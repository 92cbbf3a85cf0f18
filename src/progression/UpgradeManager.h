#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class GuideIndicator;
class Upgrade;
class UpgradeBar;

// The upgrade browser: every upgrade in the order bought, available, locked (each
// group by its level), one in the middle card with its neighbours either side.
class UpgradeManager : public Component {
public:
    Ref<UpgradeBar> upgradeBarSelected;
    Ref<UpgradeBar> upgradeBarLeft;
    Ref<UpgradeBar> upgradeBarRight;
    Ref<GameObject> objLeftArrow;
    Ref<GameObject> objRightArrow;
    Ref<GuideIndicator> guideFirstUpgrade;

    std::vector<const Upgrade*> upgradeList;
    int32_t upgradeListIndex = 0;
    int32_t numberOfAvailableUpgrades = 0;
    int32_t lastLevel = 0;

    // The guide's first-upgrade step completes once the player is past this level.
    static constexpr int32_t GUIDE_LEVEL = 4;

    static UpgradeManager* SharedInstance();

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;

    void Init();
    void GatherListOfUpgrades();
    void UpdateUI();
    void NextUpgrade();
    void PrevUpgrade();
    void Refresh(const std::string& hash);
    // The count of upgrades buyable now, gathered again only when the level changed.
    int32_t getNumberOfAvailableUpgrades();
};

} // namespace bakery
