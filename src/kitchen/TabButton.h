#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;

// One category tab of the cookbook. At most one tab is selected: selecting one
// deselects the others, pressing the selected one again clears it. Its animated
// element mirrors the state in its "Selected" boolean, and the "Selected" clip calls
// ButtonSound when the tab lights up, which clicks (unless muted) and lets the tab
// controller apply the filter.
class TabButton : public Component {
public:
    static constexpr const char* SELECTED = "Selected";

    Ref<Animator> animator;
    bool selected = false;
    bool muteSound = false;

    bool isSelected() const { return selected; }

    void Awake() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

    void ButtonPress(bool suppressAudio);
    void ButtonSound();
    // Unlit without a sound or a filter update (the caller updates once for all tabs).
    void Deselect();

private:
    void SetSelected(bool on);
};

} // namespace bakery
