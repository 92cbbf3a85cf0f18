#pragma once
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Image;
class Label;
class Upgrade;

// One card of the upgrade browser: an upgrade as bought, available or locked, and
// the press that explains it or offers it for sale. An upgrade already bought is
// never charged again, however many purchase questions were queued for it.
class UpgradeBar : public Component {
public:
    std::string BG_COMPLETE;
    std::string BG_AVAILABLE;
    std::string BG_LOCKED;
    Color colorCompleteDark, colorCompleteLight;
    Color colorAvailableDark, colorAvailableLight;
    Color colorLockedDark, colorLockedLight;
    Ref<Image> background;
    Ref<Image> icon;
    Ref<Label> titleText;
    Ref<Label> descText;
    Ref<Label> levelRequiredText;
    Ref<Label> completeText;
    Ref<Label> availableText;
    Ref<Label> unlockText;

    const Upgrade* selectedUpgrade = nullptr;

    bool WantsUpdate() const override { return false; }

    void Init(const Upgrade* upgrade);
    void ButtonPress();
    void ConfirmUnlock();

private:
    // The purchase below runs for this upgrade, whatever the card shows by then.
    static void Buy(const Upgrade* upgrade);
};

} // namespace bakery
