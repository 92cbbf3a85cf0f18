#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "progression/EnablePair.h"

namespace bakery {

class ScrollDefault;

// Shows or hides scene objects by the upgrades bought, each time it is shown: an
// oven's container, a shelf. Buying re-enters the current main state so that every
// enabler of the screen applies the new upgrade.
class UpgradeEnable : public Component {
public:
    static constexpr float SCROLL_REFRESH_DELAY = 0.5f;

    std::vector<EnablePair> pairs;
    Ref<ScrollDefault> scrollDefault;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
    // True when the pair's object should be on screen now.
    static bool Wanted(const EnablePair& pair);
};

} // namespace bakery
