#pragma once
#include "kitchen/OvenPopupParts.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class BakedItem;
class Label;

// Announces the recipe a level-up step unlocked or improved: picture, name, stars,
// batch size and the price of one piece. Filled by the level display before it is shown.
class POPUP_NewRecipe : public Component, public OvenPopupParts {
public:
    Ref<Label> upgradeTypeText;
    Ref<Label> sellsForText;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override { dismissed_ = false; }

    void Init(const BakedItem* itemBaking);
    // The "OKAY" button: the popup leaves, and the level display hides it and shows
    // the notices of the new level a moment later.
    void ButtonClosePopup();
    // The end of the exit animation.
    void HidePopup();

private:
    bool dismissed_ = false;
};

} // namespace bakery
