#pragma once
#include "kitchen/OvenPopupParts.h"
#include "platform/scene/Component.h"

namespace bakery {

class Oven;

// The popup of a ready oven: what the batch makes, sells for and earns, and the
// button that moves it into the bakery inventory.
//
// The batch stays in its oven while the popup is open; only a move the bakery
// inventory accepted empties the oven and grants the experience, so closing the
// popup, quitting or a full inventory never loses a batch.
class POPUP_FromOvenToBakery : public Component, public OvenPopupParts {
public:
    Ref<Label> sellsForText;
    Ref<Label> experienceText;

    Ref<Oven> selectedOven;
    bool inProcess = false;

    bool WantsUpdate() const override { return false; }
    void OnEnable() override;

    void Init(Oven* oven);
    void ButtonMoveToBakery();
    void ButtonClosePopup();
    // The end of the exit animation.
    void HidePopup();

private:
    bool closing_ = false;
};

} // namespace bakery
